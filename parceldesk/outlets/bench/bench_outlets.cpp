// Reading a search answer grows linearly with its outlets: 500 outlets (about 1 MB, the
// most one answer holds) against 2,000.
#include <benchmark/benchmark.h>

#include <string>

#include "search_outcome.h"

namespace {

std::u16string Number(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// An answer with three companies and `count` outlets of about 2 KB each, most of it
// marked-up delivery areas as the service writes them.
std::u16string Answer(int count) {
  std::u16string area;
  for (int street = 1; street <= 12; ++street) {
    area += u"<p>张杨路" + Number(street) + u"号至" + Number(street + 100) + u"号，<br/><b>浦东南路</b>全段</p>";
  }
  std::u16string answer =
      u"{\"companyList\":[{\"count\":1,\"companyId\":1101,\"companyName\":\"申通快递\",\"x\":0},"
      u"{\"count\":1,\"companyId\":1102,\"companyName\":\"圆通速递\",\"x\":0},"
      u"{\"count\":1,\"companyId\":1103,\"companyName\":\"中通快递\",\"x\":0}],\"netList\":[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) answer += u',';
    answer += u"{\"address\":\"上海市浦东新区张杨路" + Number(i) + u"号\",\"id\":" + Number(310115000 + i) +
              u",\"name\":\"申通快递浦东第" + Number(i) + u"分部\",\"tel\":\"021-58301234 13812345678\","
              u"\"url\":\"/network/networkDt" + Number(310115000 + i) + u".htm\",\"xzqFullName\":"
              u"\"上海,上海市,浦东新区\",\"workArea\":\"" + area + u"\",\"refuseArea\":\"" + area +
              u"\",\"companyId\":1101,\"updateTime\":\"2026-11-30\"}";
  }
  return answer + u"],\"total\":" + Number(count) + u"}";
}

void BM_ReadSearchAnswer(benchmark::State& state) {
  const std::u16string answer = Answer(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(outlets::ReadSearchAnswer(answer, 1101));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(answer.size() * sizeof(char16_t)));
  state.counters["answer_KB"] = static_cast<double>(answer.size() * sizeof(char16_t)) / 1024;
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ReadSearchAnswer)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
