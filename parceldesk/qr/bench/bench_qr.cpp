// Encoding speed against libqrencode, both at level M with the version chosen
// automatically, and the time to refuse an input no symbol can hold.
//
// libqrencode also scores all eight masks and picks the best; this encoder takes the
// mask it is given, so part of the difference is that work.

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

void OursPhone(benchmark::State& state) {
  clsQRCode encoder;
  for (auto _ : state) benchmark::DoNotOptimize(encoder.EncodeSymbol(kPhone, 0, 2, -1));
}
BENCHMARK(OursPhone);

void LibqrencodePhone(benchmark::State& state) {
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString(kPhone.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    benchmark::DoNotOptimize(code);
    QRcode_free(code);
  }
}
BENCHMARK(LibqrencodePhone);

void OursThousandBytes(benchmark::State& state) {
  clsQRCode encoder;
  const std::string text = ThousandBytes();
  for (auto _ : state) benchmark::DoNotOptimize(encoder.EncodeSymbol(text, 0, 2, -1));
}
BENCHMARK(OursThousandBytes);

void LibqrencodeThousandBytes(benchmark::State& state) {
  const std::string text = ThousandBytes();
  for (auto _ : state) {
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    benchmark::DoNotOptimize(code);
    QRcode_free(code);
  }
}
BENCHMARK(LibqrencodeThousandBytes);

void OursRefusesOneMegabyte(benchmark::State& state) {
  clsQRCode encoder;
  const std::vector<std::uint8_t> huge(1 << 20, '7');
  for (auto _ : state) {
    auto symbol = encoder.EncodeSymbol(huge, 0, 2, -1);
    if (symbol) state.SkipWithError("1 MB input was accepted");
    benchmark::DoNotOptimize(symbol);
  }
}
BENCHMARK(OursRefusesOneMegabyte);

void OursRefusesOneMegabyteSequence(benchmark::State& state) {
  clsQRCode encoder;
  const std::vector<std::uint8_t> huge(1 << 20, '7');
  std::vector<QrMatrix> symbols;
  for (auto _ : state) {
    if (encoder.EncodeSequence(huge, symbols, 0, 2, -1, 16) != 0) state.SkipWithError("1 MB input was accepted");
  }
}
BENCHMARK(OursRefusesOneMegabyteSequence);

}  // namespace
