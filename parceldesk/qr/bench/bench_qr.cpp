// Encoding speed against libqrencode, both at level M with the version chosen
// automatically, measured side by side in one run: ours with the mask chosen by penalty
// score (the work libqrencode does too) and with a fixed mask, so the cost of the
// scoring shows. Also the time to refuse inputs no symbol or sequence can hold.

#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <string>
#include <vector>

#include "qr_code.h"

namespace {

const std::string kPhone = "TEL:13812345678";

std::string ThousandBytes() {
  std::string text;
  const std::string line = "Waybill SF1234567890 收件人 张三 13812345678 上海市浦东新区 parcel-desk; ";
  while (text.size() < 1000) text += line;
  text.resize(1000);
  return text;
}

void Ours(benchmark::State& state, const std::string& text, bool scoreMasks) {
  clsQRCode encoder;
  encoder.SetChooseMaskByPenalty(scoreMasks);
  for (auto _ : state) benchmark::DoNotOptimize(encoder.EncodeSymbol(text, 0, 2, -1));
}

void Libqrencode(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    benchmark::DoNotOptimize(code);
    QRcode_free(code);
  }
}

void OursPhoneScored(benchmark::State& state) { Ours(state, kPhone, true); }
void OursPhoneFixedMask(benchmark::State& state) { Ours(state, kPhone, false); }
void LibqrencodePhone(benchmark::State& state) { Libqrencode(state, kPhone); }
void OursThousandBytesScored(benchmark::State& state) { Ours(state, ThousandBytes(), true); }
void OursThousandBytesFixedMask(benchmark::State& state) { Ours(state, ThousandBytes(), false); }
void LibqrencodeThousandBytes(benchmark::State& state) { Libqrencode(state, ThousandBytes()); }
BENCHMARK(OursPhoneScored);
BENCHMARK(OursPhoneFixedMask);
BENCHMARK(LibqrencodePhone);
BENCHMARK(OursThousandBytesScored);
BENCHMARK(OursThousandBytesFixedMask);
BENCHMARK(LibqrencodeThousandBytes);

// A megabyte must be refused before any search, with an automatic or a fixed version.
void OursRefusesOneMegabyte(benchmark::State& state) {
  clsQRCode encoder;
  const std::vector<std::uint8_t> huge(1 << 20, '7');
  const int version = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto symbol = encoder.EncodeSymbol(huge, version, 2, -1);
    if (symbol) state.SkipWithError("1 MB input was accepted");
    benchmark::DoNotOptimize(symbol);
  }
}
BENCHMARK(OursRefusesOneMegabyte)->Arg(0)->Arg(1);

void OursRefusesOneMegabyteSequence(benchmark::State& state) {
  clsQRCode encoder;
  const std::vector<std::uint8_t> huge(1 << 20, '7');
  const int version = static_cast<int>(state.range(0));
  std::vector<QrMatrix> symbols;
  for (auto _ : state) {
    if (encoder.EncodeSequence(huge, symbols, version, 2, -1, 16) != 0) state.SkipWithError("1 MB input was accepted");
  }
}
BENCHMARK(OursRefusesOneMegabyteSequence)->Arg(0)->Arg(5);

}  // namespace
