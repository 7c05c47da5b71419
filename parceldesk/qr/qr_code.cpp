// The two entry points: one symbol, or a Structured Append sequence of symbols.

#include "qr_code.h"

#include <vector>

#include "qr_levels.h"

namespace {

// Structured Append header: mode 0011, symbol position, last position, parity.
constexpr int kHeaderBits = 20;

// The versions of each character-count class, tried in order when choosing a version.
struct VersionRange {
  int first;
  int last;
};
constexpr VersionRange kVersionClasses[] = {{1, 9}, {10, 26}, {27, 40}};

// The encoder, with the field and Reed-Solomon encoder it owns, stays within 256 KiB;
// the per-call working data lives only for the call.
static_assert(sizeof(clsQRCode) + sizeof(clsFiniteField) + sizeof(clsReedSolomon) <= 256 * 1024);

}  // namespace

clsQRCode::clsQRCode() : field_(std::make_shared<clsFiniteField>()) {
  // GF(256) with x^8 + x^4 + x^3 + x^2 + 1 and generator 2, the field of the standard.
  field_->Init(256, 285, 2);
}

std::optional<QrMatrix> clsQRCode::EncodeSymbol(std::string_view text, int version, int level, int mask) {
  return EncodeSymbol(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                      version, level, mask);
}

std::optional<QrMatrix> clsQRCode::EncodeSymbol(std::span<const std::uint8_t> data, int version,
                                                int level, int mask) {
  level = qr::NormalLevel(level);
  // Refused before any search: no symbol holds more bytes than this.
  if (data.size() > static_cast<std::size_t>(MaxSymbolBytes)) return std::nullopt;
  const int length = static_cast<int>(data.size());
  std::vector<std::uint8_t> stream(BitStreamLength, 0);

  // The terminator may be cut, so a stream fits when its bits without it do.
  auto fits = [&](int v, int bits) { return DataBitCount(v, level) >= bits - 4; };
  if (qr::IsAutomaticVersion(version)) {
    version = 0;
    for (const VersionRange& range : kVersionClasses) {
      const int bits = EncodeSegments(stream, data, length, range.first, true, 0, 0, 0).BitsWritten;
      for (int v = range.first; v <= range.last && version == 0; ++v)
        if (fits(v, bits)) version = v;
      if (version != 0) break;
    }
    if (version == 0) return std::nullopt;
  } else if (!fits(version, EncodeSegments(stream, data, length, version, true, 0, 0, 0).BitsWritten)) {
    return std::nullopt;
  }
  const SegmentResult written = EncodeSegments(stream, data, length, version, false, 0, 0, 0);
  return BuildSymbol(stream, written.BitsWritten, version, level, mask);
}

// Byte counts of the symbols of a sequence at this version, each symbol taking as much
// of the rest as fits beside its header; nothing when more than maxSymbols are needed.
// Empty input still makes one symbol.
std::optional<std::vector<int>> clsQRCode::SplitSequence(std::span<const std::uint8_t> data,
                                                         int version, int level,
                                                         int maxSymbols) const {
  const int capacity = DataBitCount(version, level) - kHeaderBits;
  const int length = static_cast<int>(data.size());
  std::vector<int> parts;
  int start = 0;
  do {
    if (static_cast<int>(parts.size()) == maxSymbols) return std::nullopt;
    const int taken = EncodeSegments({}, data, length - start, version, true, start, capacity, 0).BytesConsumed;
    if (taken == 0 && start < length) return std::nullopt;
    parts.push_back(taken);
    start += taken;
  } while (start < length);
  return parts;
}

int clsQRCode::EncodeSequence(std::span<const std::uint8_t> data, std::vector<QrMatrix>& symbols,
                              int version, int level, int mask, int count) {
  symbols.clear();
  level = qr::NormalLevel(level);
  // Refused before any search: sixteen symbols never hold more bytes than this.
  if (data.size() > static_cast<std::size_t>(MaxSequenceLength) * MaxSymbolBytes) return 0;
  const int length = static_cast<int>(data.size());

  std::optional<std::vector<int>> parts;
  if (qr::IsAutomaticVersion(version)) {
    if (count < 1 || count > MaxSequenceLength) return 0;
    // Start from the smallest version whose symbols could each carry an even share.
    int first = 0;
    for (const VersionRange& range : kVersionClasses) {
      const int bits = EncodeSegments({}, data, length, range.first, true, 0, 0, 0).BitsWritten;
      const int share = (bits - 4) / count;
      for (int v = range.first; v <= range.last && first == 0; ++v)
        if (DataBitCount(v, level) >= share + kHeaderBits) first = v;
      if (first != 0) break;
    }
    if (first == 0) return 0;
    for (version = first; version <= MaxVersion && !parts; ++version)
      parts = SplitSequence(data, version, level, count);
    --version;
  } else {
    parts = SplitSequence(data, version, level, MaxSequenceLength);
  }
  if (!parts) return 0;

  std::uint8_t parity = 0;
  for (std::uint8_t b : data) parity ^= b;

  const int total = static_cast<int>(parts->size());
  const int capacity = DataBitCount(version, level) - kHeaderBits;
  std::vector<std::uint8_t> stream(BitStreamLength, 0);
  std::vector<QrMatrix> result;
  int start = 0;
  for (int k = 0; k < total; ++k) {
    const int header = (0b0011 << 16) | (k << 12) | ((total - 1) << 8) | parity;
    for (int bit = 0; bit < kHeaderBits; ++bit)
      stream[static_cast<std::size_t>(bit)] = static_cast<std::uint8_t>((header >> (kHeaderBits - 1 - bit)) & 1);
    const SegmentResult written =
        EncodeSegments(stream, data, length - start, version, false, start, capacity, kHeaderBits);
    std::optional<QrMatrix> symbol = BuildSymbol(stream, written.BitsWritten + kHeaderBits, version, level, mask);
    if (!symbol) return 0;
    result.push_back(std::move(*symbol));
    start += written.BytesConsumed;
  }
  symbols = std::move(result);
  return total;
}
