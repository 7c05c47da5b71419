// Turns a bit stream into a finished symbol: padding, error-correction blocks,
// interleaving, function patterns, module placement, masking and the format and
// version information.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "qr_code.h"
#include "qr_levels.h"
#include "qr_modules.h"
#include "qr_penalty.h"

namespace {

// States of the function matrix. kFree cells are left for codeword bits, and the final merge keeps
// only the low bit, so kDark becomes 1 and kLight becomes 0.
constexpr std::uint8_t kFree = 0;
constexpr std::uint8_t kDark = 1;
constexpr std::uint8_t kLight = 2;

// A square byte matrix with rows of `stride` bytes, addressed (x, y).
class Grid {
public:
  Grid(std::span<std::uint8_t> cells, int stride) : cells_(cells), stride_(stride) {}
  // Indexes y × stride + x into a span it does not own. Callers use stride size + 3 for the
  // function matrix and size for the data matrix.
  std::uint8_t& operator()(int x, int y) const {
    return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(x)];
  }

private:
  std::span<std::uint8_t> cells_;
  int stride_;
};

// Draws the top-left finder with its light separator in row and column 7, and mirrors each value
// to the top-right and bottom-left corners. The outer ring at 0 and 6 and the 3 × 3 core are dark;
// everything between is light.
void DrawFinder(const Grid& grid, int size) {
  for (int y = 0; y <= 7; ++y) {
    for (int x = 0; x <= 7; ++x) {
      const bool ring = x == 0 || x == 6 || y == 0 || y == 6;
      const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      const std::uint8_t value = x <= 6 && y <= 6 && (ring || core) ? kDark : kLight;
      grid(x, y) = value;
      grid(size - 1 - x, y) = value;
      grid(x, size - 1 - y) = value;
    }
  }
}

// Dark where the Chebyshev distance from the centre is 0 or 2, light at distance 1.
void DrawAlignment(const Grid& grid, int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int ring = std::max(std::abs(dx), std::abs(dy));
      grid(cx + dx, cy + dy) = ring == 1 ? kLight : kDark;
    }
}

// Codeword bits go in two-module columns from the right edge, alternately upward and
// downward, right module before left; the vertical timing column is skipped.
void PlaceCodewords(const Grid& function, const Grid& data, int size,
                    std::span<const std::uint8_t> codewords) {
  // Bits are taken from each codeword most significant first. Function cells are skipped, and
  // cells past the last bit keep the 0 the data matrix was filled with.
  const std::size_t totalBits = codewords.size() * 8;
  std::size_t bit = 0;
  bool upward = true;
  for (int right = size - 1; right >= 1; right -= 2) {
    // Column 6 holds the vertical timing pattern, so that pair becomes columns 5 and 4, and the
    // later pairs shift left by one. For size 21 the pairs start at 20, 18, … 8, then 5, 3 and 1.
    if (right == 6) right = 5;
    for (int step = 0; step < size; ++step) {
      const int y = upward ? size - 1 - step : step;
      for (int x = right; x >= right - 1; --x) {
        if (function(x, y) != kFree || bit >= totalBits) continue;
        data(x, y) = static_cast<std::uint8_t>((codewords[bit / 8] >> (7 - bit % 8)) & 1);
        ++bit;
      }
    }
    upward = !upward;
  }
}

void DrawVersionInformation(const Grid& grid, int size, int version) {
  const int word = qr::VersionWord(version);
  qr::ForEachVersionModule(size, [&](int x, int y, int bit) {
    grid(x, y) = static_cast<std::uint8_t>((word >> bit) & 1);
  });
}

void DrawFormatInformation(const Grid& grid, int size, int level, int mask) {
  const int word = qr::FormatWord(level, mask);
  qr::ForEachFormatModule(size, [&](int x, int y, int bit) {
    grid(x, y) = static_cast<std::uint8_t>((word >> bit) & 1);
  });
  // The dark module is set after the format bits so they cannot clear it; DrawFunctionPatterns
  // reserves the same cell.
  grid(8, size - 8) = 1;
}

}  // namespace

// Polynomial remainder over GF(2). It shifts value left `shifts` times, and whenever bit `top` is
// set it XORs in the generator and keeps only the bits below top. Example: value 1, generator
// 0b111, top 0b100 and shifts 2 give 2, then 4 → (4 ^ 7) & 3 = 3, the remainder of x² by x² + x +
// 1. The value must start below top.
int clsQRCode::BchRemainder(int value, int generator, int top, int shifts) {
  auto v = static_cast<unsigned>(value);
  const auto g = static_cast<unsigned>(generator);
  const auto t = static_cast<unsigned>(top);
  for (int i = 0; i < shifts; ++i) {
    v <<= 1;
    if (v & t) v = (v ^ g) & (t - 1);
  }
  return static_cast<int>(v);
}

// Flips data bits in place wherever the mask condition holds for row y, column x, after checking
// that a row-major size × size matrix fits in the span. Returns the normalised mask actually
// applied.
int clsQRCode::ApplyMask(std::span<std::uint8_t> dataMatrix, int size, int mask) {
  mask = qr::NormalMask(mask);
  if (size < 0 || static_cast<std::size_t>(size) * static_cast<std::size_t>(size) > dataMatrix.size())
    throw std::out_of_range("data matrix smaller than " + std::to_string(size) + " squared");
  const Grid grid(dataMatrix, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (qr::MaskHolds(mask, y, x)) grid(x, y) ^= 1;
  return mask;
}

// Marks reserved cells kDark or kLight and leaves the rest kFree; later patterns overwrite earlier
// ones where they meet. Rows are size + 3 cells wide.
void clsQRCode::DrawFunctionPatterns(std::span<std::uint8_t> functionMatrix, int version) {
  const int size = SymbolSize(version);
  if (size == 0) throw std::out_of_range("version " + std::to_string(version));
  const int stride = size + 3;
  if (static_cast<std::size_t>(stride) * static_cast<std::size_t>(stride) > functionMatrix.size())
    throw std::out_of_range("function matrix too small for version " + std::to_string(version));
  const Grid grid(functionMatrix, stride);

  DrawFinder(grid, size);
  // Reserves the format-information strips beside the three finders as light. The real format bits
  // are written in BuildSymbol, but marking the strips now keeps PlaceCodewords off them.
  for (int i = 0; i <= 7; ++i) {
    grid(i, 8) = grid(8, i) = kLight;
    grid(size - 1 - i, 8) = grid(8, size - 1 - i) = kLight;
  }
  grid(8, 8) = kLight;
  grid(8, size - 8) = kDark;
  // From version 7, the two 6 × 3 version-information blocks near the top-right and bottom-left
  // finders are reserved the same way.
  if (version >= 7) {
    for (int j = 0; j <= 6; ++j)
      for (int k = size - 11; k <= size - 9; ++k) grid(j, k) = grid(k, j) = kLight;
  }
  // The timing patterns run along row 6 and column 6 between the separators, dark on even
  // coordinates.
  for (int j = 8; j <= size - 9; ++j) grid(j, 6) = grid(6, j) = j % 2 == 0 ? kDark : kLight;

  if (version >= 2) {
    const int step = AlignmentStep(version);
    std::array<int, 7> centres{};
    std::size_t count = 0;
    // Alignment centres run down from size − 7 in steps of AlignmentStep while they stay at least
    // 18; at version 2 (size 25) that is only 18. Every pair of centres gets a pattern, and each
    // centre except size − 7 also pairs with coordinate 6. The alignment patterns are drawn after
    // the timing patterns, so they overwrite the timing cells they cover.
    for (int c = size - 7; c >= 18 && count < centres.size(); c -= step) centres[count++] = c;
    for (std::size_t a = 0; a < count; ++a) {
      for (std::size_t b = 0; b < count; ++b) DrawAlignment(grid, centres[a], centres[b]);
      if (centres[a] != size - 7) {
        DrawAlignment(grid, centres[a], 6);
        DrawAlignment(grid, 6, centres[a]);
      }
    }
  }
}

// Created on first use and kept for later calls.
clsReedSolomon& clsQRCode::Coder() {
  if (!coder_) coder_ = std::make_unique<clsReedSolomon>();
  return *coder_;
}

std::vector<std::uint8_t> clsQRCode::CodewordSequence(std::span<const std::uint8_t> bitStream,
                                                      int bitCount, int version, int level) {
  level = qr::NormalLevel(level);
  const int blocks = BlockCount(version, level);
  const int ec = EcPerBlock(version, level);
  const int total = CodewordCount(version);
  const int data = total - blocks * ec;
  // Gives up when blocks is 0, or when the bits without a 4-bit terminator still exceed the data
  // capacity. A terminator that only partly fits is cut by usedBits instead of being refused.
  if (blocks == 0 || data * 8 < bitCount - 4) return {};

  // Data codewords: the given bits, zero-filled to a byte, then alternating pad bytes.
  const int usedBits = std::max(0, std::min(bitCount, data * 8));
  if (static_cast<std::size_t>(usedBits) > bitStream.size())
    throw std::out_of_range("bit stream shorter than the bit count");
  std::vector<std::uint8_t> dataCodewords(static_cast<std::size_t>(data), 0);
  for (int i = 0; i < usedBits; ++i)
    if (bitStream[static_cast<std::size_t>(i)] & 1)
      dataCodewords[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
  const std::uint8_t pads[2] = {0xEC, 0x11};
  // Pad bytes start at the first byte after the rounded-up bit count and alternate 0xEC and 0x11.
  for (int i = (usedBits + 7) / 8, p = 0; i < data; ++i, p ^= 1)
    dataCodewords[static_cast<std::size_t>(i)] = pads[p];

  // Block lengths differ by at most one codeword, with the short blocks first. For example, 62
  // data codewords in 4 blocks give longLength 16: two blocks of 15, then two of 16.
  const int longLength = (data + blocks - 1) / blocks;
  const int shortBlocks = data % blocks > 0 ? blocks - data % blocks : 0;
  clsReedSolomon& coder = Coder();
  if (!coder.Init(longLength, ec, field_, 0, 0)) throw std::logic_error("Reed-Solomon set-up failed");

  std::vector<std::uint8_t> sequence(static_cast<std::size_t>(total), 0);
  auto put = [&sequence](int position, int value) {
    sequence[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(value);
  };
  std::array<std::int32_t, 256> codeword{};
  int next = 0;
  for (int f = 0; f < blocks; ++f) {
    const int length = f < shortBlocks ? longLength - 1 : longLength;
    // Cleared for each block so that a short block's unused top entry holds zero instead of the
    // previous block's codeword.
    codeword.fill(0);
    for (int k = 0; k < length; ++k) {
      const int value = dataCodewords[static_cast<std::size_t>(next++)];
      // Highest degree first; a short block keeps a zero above its first codeword.
      codeword[static_cast<std::size_t>(ec + length - 1 - k)] = value;
      // Interleaving: codeword k of block f goes to k × blocks + f. Only long blocks have a last
      // codeword, and those are packed after all the others, offset by the number of short blocks.
      // With the 62-codeword example, block 2's sixteenth codeword lands at 15 × 4 + 0 = 60.
      put(k < longLength - 1 ? k * blocks + f : (longLength - 1) * blocks + (f - shortBlocks), value);
    }
    coder.Encode(codeword);
    // Error-correction codewords follow all the data codewords and are interleaved the same way.
    // They are read from the low ec entries of the array, highest index first.
    for (int k = 0; k < ec; ++k) put(data + k * blocks + f, codeword[static_cast<std::size_t>(ec - 1 - k)]);
  }
  return sequence;
}

std::optional<QrMatrix> clsQRCode::BuildSymbol(std::span<const std::uint8_t> bitStream, int bitCount,
                                               int version, int level, int mask) {
  if (SymbolSize(version) == 0) return std::nullopt;
  level = qr::NormalLevel(level);
  // Penalty scoring applies only when the given mask is out of range, so NormalMask changes it; an
  // in-range mask is used as given.
  const bool chooseMask = chooseMaskByPenalty_ && mask != qr::NormalMask(mask);
  mask = qr::NormalMask(mask);
  const std::vector<std::uint8_t> codewords = CodewordSequence(bitStream, bitCount, version, level);
  if (codewords.empty()) return std::nullopt;

  const int size = SymbolSize(version);
  const int stride = size + 3;
  QrMatrix symbol;
  symbol.Version = version;
  symbol.Level = level;
  symbol.Mask = mask;
  symbol.Size = size;
  symbol.Width = stride;
  symbol.Cells.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(stride), 0);
  DrawFunctionPatterns(symbol.Cells, version);

  // Data bits live in a separate size × size matrix so that the mask flips only them and never the
  // function modules.
  std::vector<std::uint8_t> dataCells(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  const Grid function(symbol.Cells, stride);
  const Grid data(dataCells, size);
  PlaceCodewords(function, data, size, codewords);
  if (chooseMask) {
    // The scorer has built every candidate; it writes out the winner.
    symbol.Mask = qr::ApplyBestMask(symbol.Cells, dataCells, version, level);
    return symbol;
  }
  ApplyMask(dataCells, size, mask);

  // Function cells keep their drawn value and free cells take the masked data bit; the & 1 leaves
  // only 0 and 1 in the symbol.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t& cell = function(x, y);
      cell = static_cast<std::uint8_t>((cell != kFree ? cell : data(x, y)) & 1);
    }
  // Version and format information are written last, over the cells reserved for them; the format
  // word encodes the level and mask actually used.
  if (version >= 7) DrawVersionInformation(function, size, version);
  DrawFormatInformation(function, size, level, mask);
  return symbol;
}
