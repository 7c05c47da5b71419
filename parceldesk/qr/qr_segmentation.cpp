// Splits input bytes into numeric, alphanumeric, byte and kanji segments so that the
// bit stream is as short as possible, and writes that stream.
//
// The search keeps, for every byte position and mode, the cheapest stream that ends
// there in that mode. Costs are exact bit counts: a numeric group of three digits is
// 10 bits (4 + 3 + 3), an alphanumeric pair 11 bits (6 + 5), a byte 8, a kanji 13, and
// starting a segment adds the 4-bit mode indicator and the character count.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "qr_code.h"

namespace {

enum Mode { kByte = 0, kNumeric = 1, kAlphanumeric = 2, kKanji = 3 };
constexpr int kModeCount = 4;

struct VersionClass {
  std::array<int, kModeCount> countBits;
  std::array<int, kModeCount> maxCount;  // characters; a kanji counts once
};

// Versions 1-9, 10-26 and 27-40.
constexpr std::array<VersionClass, 3> kClasses = {{
    {{8, 10, 9, 8}, {255, 1023, 511, 255}},
    {{16, 12, 11, 10}, {65535, 4095, 2047, 1023}},
    {{16, 14, 13, 12}, {65535, 16383, 8191, 4095}},
}};

constexpr std::array<int, kModeCount> kModeIndicator = {0b0100, 0b0001, 0b0010, 0b1000};

const VersionClass& ClassOf(int version) {
  if (version < 10) return kClasses[0];
  if (version < 27) return kClasses[1];
  return kClasses[2];
}

struct Entry {
  int previous = -1;
  int cost = clsQRCode::ImpossibleCost;
  int run = 0;
};
using Row = std::array<Entry, kModeCount>;

// Bits the character at a run position adds when it continues a run of `run`
// characters of its mode.
int ContinueCost(int mode, int run) {
  switch (mode) {
    case kNumeric: return run % 3 != 0 ? 3 : 4;
    case kAlphanumeric: return run % 2 != 0 ? 5 : 6;
    case kKanji: return 13;
    default: return 8;
  }
}

// Bits of a new segment holding its first character.
int StartCost(int mode, const VersionClass& cls) {
  return 4 + cls.countBits[static_cast<std::size_t>(mode)] + ContinueCost(mode, 0);
}

// The cheapest way to end in `mode` at a position whose predecessor row is `before`
// (nullptr at the start of the stream). Predecessors are tried in mode order and only
// a strictly cheaper one replaces the current choice.
Entry BestEntry(int mode, const Row* before, const VersionClass& cls) {
  Entry best;
  if (before == nullptr) {
    best.cost = StartCost(mode, cls);
    best.run = 1;
    return best;
  }
  const int maxRun = cls.maxCount[static_cast<std::size_t>(mode)];
  for (int p = 0; p < kModeCount; ++p) {
    const Entry& from = (*before)[static_cast<std::size_t>(p)];
    if (from.cost >= clsQRCode::ImpossibleCost) continue;
    const bool continues = p == mode && from.run < maxRun;
    const int cost = from.cost + (continues ? ContinueCost(mode, from.run) : StartCost(mode, cls));
    if (cost < best.cost) {
      best.previous = p;
      best.cost = cost;
      best.run = continues ? from.run + 1 : 1;
    }
  }
  return best;
}

int CheapestMode(const Row& row) {
  int mode = 0;
  for (int m = 1; m < kModeCount; ++m)
    if (row[static_cast<std::size_t>(m)].cost < row[static_cast<std::size_t>(mode)].cost) mode = m;
  return mode;
}

class BitWriter {
public:
  BitWriter(std::span<std::uint8_t> stream, int position) : stream_(stream), position_(position) {}

  // Appends the low `count` bits of value, most significant first.
  void Put(int value, int count) {
    for (int bit = count - 1; bit >= 0; --bit)
      stream_[static_cast<std::size_t>(position_++)] = static_cast<std::uint8_t>((value >> bit) & 1);
  }
  int Position() const { return position_; }

private:
  std::span<std::uint8_t> stream_;
  int position_;
};

void WriteSegment(BitWriter& out, int mode, std::span<const std::uint8_t> bytes,
                  const VersionClass& cls) {
  const int countBits = cls.countBits[static_cast<std::size_t>(mode)];
  out.Put(kModeIndicator[static_cast<std::size_t>(mode)], 4);
  const std::size_t n = bytes.size();
  switch (mode) {
    case kNumeric: {
      out.Put(static_cast<int>(n), countBits);
      std::size_t i = 0;
      for (; i + 3 <= n; i += 3)
        out.Put((bytes[i] & 15) * 100 + (bytes[i + 1] & 15) * 10 + (bytes[i + 2] & 15), 10);
      if (n - i == 2) out.Put((bytes[i] & 15) * 10 + (bytes[i + 1] & 15), 7);
      if (n - i == 1) out.Put(bytes[i] & 15, 4);
      break;
    }
    case kAlphanumeric: {
      out.Put(static_cast<int>(n), countBits);
      std::size_t i = 0;
      for (; i + 2 <= n; i += 2)
        out.Put(45 * clsQRCode::AlphanumericValue(bytes[i]) + clsQRCode::AlphanumericValue(bytes[i + 1]), 11);
      if (i < n) out.Put(clsQRCode::AlphanumericValue(bytes[i]), 6);
      break;
    }
    case kKanji:
      out.Put(static_cast<int>(n / 2), countBits);
      for (std::size_t i = 0; i + 1 < n; i += 2) out.Put(clsQRCode::KanjiValue(bytes[i], bytes[i + 1]), 13);
      break;
    default:
      out.Put(static_cast<int>(n), countBits);
      for (std::uint8_t b : bytes) out.Put(b, 8);
      break;
  }
}

}  // namespace

int clsQRCode::AlphanumericValue(std::uint8_t b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'A' && b <= 'Z') return b - 'A' + 10;
  switch (b) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
    default: return 0;
  }
}

int clsQRCode::CharacterClass(std::uint8_t b) {
  if (b >= '0' && b <= '9') return 1;
  if (b >= 'A' && b <= 'Z') return 2;
  switch (b) {
    case ' ': case '$': case '%': case '*': case '+': case '-': case '.': case '/': case ':':
      return 2;
    default:
      return 0;
  }
}

bool clsQRCode::IsKanjiPair(std::uint8_t lead, std::uint8_t trail) {
  if (trail < 0x40) return false;
  return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA) ||
         (lead == 0xEB && trail < 0xC0);
}

// The 13-bit kanji value: the Shift JIS code less 0x8140 (or 0xC140), its high byte
// weighted by 0xC0.
int clsQRCode::KanjiValue(std::uint8_t lead, std::uint8_t trail) {
  const int base = lead <= 0x9F ? 0x81 : 0xC1;
  return (lead - base) * 0xC0 + (trail - 0x40);
}

clsQRCode::SegmentResult clsQRCode::EncodeSegments(std::span<std::uint8_t> bitStream,
                                                   std::span<const std::uint8_t> data, int length,
                                                   int version, bool dryRun, int start,
                                                   int capacity, int bitOffset) const {
  if (length < 0) length = 0;
  if (start < 0 || static_cast<std::size_t>(start) > data.size() ||
      static_cast<std::size_t>(length) > data.size() - static_cast<std::size_t>(start))
    throw std::out_of_range("segment range " + std::to_string(start) + "+" + std::to_string(length) +
                            " outside " + std::to_string(data.size()) + " input bytes");
  if (capacity < 0) capacity = 0;
  // A real run must stay inside the stream: an explicit capacity has to fit in it, and
  // without one the stream's remaining room is the hard limit.
  long long room = 0;
  if (!dryRun) {
    if (bitOffset < 0 || static_cast<std::size_t>(bitOffset) > bitStream.size())
      throw std::out_of_range("bit offset " + std::to_string(bitOffset) + " outside the stream");
    room = static_cast<long long>(bitStream.size()) - bitOffset;
    if (capacity > room) throw std::length_error("bit stream shorter than the capacity");
  }
  const std::span<const std::uint8_t> input = data.subspan(static_cast<std::size_t>(start),
                                                           static_cast<std::size_t>(length));
  const VersionClass& cls = ClassOf(version);

  // Dry runs keep only the last two rows; real runs keep all of them for the walk back.
  std::vector<Row> rows;
  if (!dryRun) rows.reserve(std::min<std::size_t>(input.size(), 16384));
  std::array<Row, 3> recent{};  // rows i-2, i-1, i, cycled
  auto rowAt = [&](std::size_t i) -> Row& { return dryRun ? recent[i % 3] : rows[i]; };

  std::size_t consumed = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (!dryRun) rows.emplace_back();
    Row& row = rowAt(i);
    const Row* before = i > 0 ? &rowAt(i - 1) : nullptr;
    row[kByte] = BestEntry(kByte, before, cls);
    row[kNumeric] = CharacterClass(input[i]) == 1 ? BestEntry(kNumeric, before, cls) : Entry{};
    row[kAlphanumeric] = CharacterClass(input[i]) != 0 ? BestEntry(kAlphanumeric, before, cls) : Entry{};
    row[kKanji] = shiftJisKanji_ && i >= 1 && IsKanjiPair(input[i - 1], input[i])
                      ? BestEntry(kKanji, i >= 2 ? &rowAt(i - 2) : nullptr, cls)
                      : Entry{};
    const int cheapest = row[static_cast<std::size_t>(CheapestMode(row))].cost;
    if (capacity > 0 && cheapest > capacity) break;
    if (!dryRun && capacity == 0 && cheapest + 4LL > room)
      throw std::length_error("bit stream too short for " + std::to_string(input.size()) + " input bytes");
    consumed = i + 1;
  }

  int segmentBits = 0;
  int finalMode = 0;
  if (consumed > 0) {
    finalMode = CheapestMode(rowAt(consumed - 1));
    segmentBits = rowAt(consumed - 1)[static_cast<std::size_t>(finalMode)].cost;
  }
  const SegmentResult result{static_cast<int>(consumed), segmentBits + 4};
  if (dryRun) return result;

  // Walk back through the chosen predecessors, marking each byte with its mode.
  std::vector<std::uint8_t> modes(consumed);
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(consumed) - 1, mode = finalMode; i >= 0;) {
    const int previous = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(mode)].previous;
    modes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mode);
    if (mode == kKanji) {
      modes[static_cast<std::size_t>(i - 1)] = kKanji;
      i -= 2;
    } else {
      i -= 1;
    }
    mode = previous;
  }

  BitWriter out(bitStream, bitOffset);
  for (std::size_t i = 0; i < consumed;) {
    const int mode = modes[i];
    const std::size_t unit = mode == kKanji ? 2 : 1;
    const std::size_t limit = static_cast<std::size_t>(cls.maxCount[static_cast<std::size_t>(mode)]) * unit;
    std::size_t end = i;
    while (end < consumed && modes[end] == mode && end - i < limit) end += unit;
    WriteSegment(out, mode, input.subspan(i, end - i), cls);
    i = end;
  }
  // The terminator may be cut short by the capacity; it still counts as four bits.
  const int limit = capacity > 0 ? bitOffset + capacity : static_cast<int>(bitStream.size());
  for (int t = 0; t < 4 && out.Position() < limit; ++t) out.Put(0, 1);
  return result;
}
