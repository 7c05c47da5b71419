// Random bytes with random version (-5..45), level (-1..6), mask (-3..10) and symbol
// count (0..17), with and without the mask chosen by penalty score, through both entry
// points; every symbol produced must be well formed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <vector>

#include "qr_code.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckSymbol(const QrMatrix& s, int version, int level, int mask, bool choosesMask) {
  Require(s.Version >= 1 && s.Version <= 40);
  if (version >= 1 && version <= 40) Require(s.Version == version);
  Require(s.Level == (level >= 1 && level <= 4 ? level : 2));
  if (mask >= 0 && mask <= 7)
    Require(s.Mask == mask);
  else
    Require(s.Mask == 0 || (choosesMask && s.Mask >= 0 && s.Mask <= 7));
  Require(s.Size == 4 * s.Version + 17 && s.Width == s.Size + 3);
  Require(s.Cells.size() == static_cast<std::size_t>(s.Width) * static_cast<std::size_t>(s.Width));
  for (int y = 0; y < s.Width; ++y)
    for (int x = 0; x < s.Width; ++x) {
      const std::uint8_t cell = s.Cells[static_cast<std::size_t>(y * s.Width + x)];
      Require(cell <= 1);
      if (x >= s.Size || y >= s.Size) Require(cell == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 5) return 0;
  const int version = bytes[0] % 51 - 5;
  const int level = bytes[1] % 8 - 1;
  const int mask = bytes[2] % 14 - 3;
  const int count = bytes[3] % 18;
  const std::uint8_t flags = bytes[4];
  const std::span<const std::uint8_t> data(bytes + 5, size - 5);

  // One encoder reused across inputs, as its owner does.
  static clsQRCode encoder;
  encoder.SetShiftJisKanji((flags & 1) != 0);
  const bool choosesMask = (flags & 4) != 0;
  encoder.SetChooseMaskByPenalty(choosesMask);

  if (const auto symbol = encoder.EncodeSymbol(data, version, level, mask)) CheckSymbol(*symbol, version, level, mask, choosesMask);

  std::vector<QrMatrix> symbols;
  const int produced = encoder.EncodeSequence(data, symbols, version, level, mask, count);
  Require(produced >= 0 && produced <= 16 && static_cast<std::size_t>(produced) == symbols.size());
  for (const QrMatrix& s : symbols) CheckSymbol(s, version, level, mask, choosesMask);

  // The segmenter on its own, with a small stream: it may refuse, never overrun.
  if (flags & 2) {
    std::vector<std::uint8_t> stream(static_cast<std::size_t>(flags) * 8, 0);
    const int capacity = (bytes[3] * 7) % 900;
    try {
      const auto dry = encoder.EncodeSegments(stream, data, static_cast<int>(data.size()), version, true, 0, capacity, 0);
      const auto real = encoder.EncodeSegments(stream, data, static_cast<int>(data.size()), version, false, 0, capacity, 0);
      Require(dry.BytesConsumed == real.BytesConsumed && dry.BitsWritten == real.BitsWritten);
    } catch (const std::length_error&) {
    }
  }
  return 0;
}
