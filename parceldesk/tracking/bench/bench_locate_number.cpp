// Locating a picked number in the telephone text grows linearly with the text. The
// hard case: a box of digits each behind a dash, and the number as the picker gives it
// (the dashes removed), so that only the shortest pieces occur in the box and every
// longer one is tried first.
#include <benchmark/benchmark.h>

#include <string>

#include "phone_number.h"

namespace {

void LocateNumberWorstCase(benchmark::State& state) {
  const auto length = static_cast<size_t>(state.range(0));
  std::u16string box = u"0", number = u"0";
  while (box.size() < length) {
    const auto digit = static_cast<char16_t>(u'0' + number.size() % 10);
    box += u'-';
    box += digit;
    number += digit;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(tracking::LocateNumber(box, number));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(LocateNumberWorstCase)->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Complexity();

}  // namespace
