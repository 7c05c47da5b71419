// The text helpers scale linearly: each case runs at 1 MB and 4 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "charset.h"
#include "text_between.h"
#include "url_encode.h"

namespace {

// A service-like answer of `bytes` UTF-8 bytes: mostly ASCII JSON with Chinese text.
std::string Utf8Answer(size_t bytes) {
  // ASCII JSON around non-ASCII bytes that form UTF-8 sequences, so IsUtf8 succeeds and
  // BytesToText takes the UTF-8 path; the loop stops before the text would exceed `bytes`.
  const std::string item = "{\"time\":\"2026-12-01 10:00\",\"context\":\"\xE5\xB7\xB2\xE7\xAD\xBE\xE6\x94\xB6\"},";
  std::string out;
  while (out.size() + item.size() < bytes) out += item;
  return out;
}

std::string Gb2312Answer(size_t bytes) {
  // The first non-ASCII byte here is not followed by a continuation byte, so IsUtf8 returns false
  // and BytesToText takes the GB2312 path.
  const std::string item = "{\"context\":\"\xD2\xD1\xC7\xA9\xCA\xD5\"},";
  std::string out;
  while (out.size() + item.size() < bytes) out += item;
  return out;
}

void BM_TextBetween(benchmark::State& state) {
  // range(0) counts bytes and a char16_t takes two, hence half as many characters; the tag sits at
  // the very end, so the search crosses the whole text.
  std::u16string text(static_cast<size_t>(state.range(0)) / 2, u'x');
  text += u"<id>42</id>";
  for (auto _ : state) benchmark::DoNotOptimize(net::TextBetween(text, u"<id>", u"</id>"));
  // Throughput is reported from the argument in bytes per iteration, so the two sizes can be
  // compared for linear scaling.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_IsUtf8(benchmark::State& state) {
  const std::string bytes = Utf8Answer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(net::IsUtf8(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_BytesToTextUtf8(benchmark::State& state) {
  const std::string bytes = Utf8Answer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(net::BytesToText(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_BytesToTextGb2312(benchmark::State& state) {
  const std::string bytes = Gb2312Answer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(net::BytesToText(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The text grows in whole copies of the phrase until its UTF-16 size reaches range(0) bytes, so it
// can end slightly longer than the argument.
void BM_UrlEncode(benchmark::State& state) {
  std::u16string text;
  while (text.size() * 2 < static_cast<size_t>(state.range(0))) text += u"上海市浦东新区 A&B 12号";
  for (auto _ : state) benchmark::DoNotOptimize(net::UrlEncode(text));
  // Bytes processed come from the argument, not from the slightly larger text built above.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// 1 << 20 bytes, so the cases run at 1,048,576 and 4,194,304 bytes.
constexpr int64_t kOneMb = 1 << 20;

}  // namespace

// Each Arg is a separate run; results are printed in milliseconds.
BENCHMARK(BM_TextBetween)->Arg(kOneMb)->Arg(4 * kOneMb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsUtf8)->Arg(kOneMb)->Arg(4 * kOneMb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesToTextUtf8)->Arg(kOneMb)->Arg(4 * kOneMb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesToTextGb2312)->Arg(kOneMb)->Arg(4 * kOneMb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UrlEncode)->Arg(kOneMb)->Arg(4 * kOneMb)->Unit(benchmark::kMillisecond);
