// Penalty scoring on packed lines: every row and column is a bit string of 64-bit
// words, so runs, 2 x 2 blocks and finder-like patterns are found with shifts, ANDs and
// population counts over whole words rather than module by module. The word count is
// fixed per symbol size (one word up to version 9, two up to version 25, three above),
// which keeps the small symbols on plain 64-bit arithmetic.

#include "qr_penalty.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "qr_code.h"
#include "qr_modules.h"

namespace qr {
namespace {

// Four light modules either side of a line, for the finder-like patterns at its ends.
constexpr int kMargin = 4;
constexpr int kMaxWords = 3;
static_assert(kMaxScoredSize + 2 * kMargin <= 64 * kMaxWords);

// A line of modules: bit k is module k, 1 dark.
template <int W>
struct Line {
  std::array<std::uint64_t, W> w{};

  Line operator&(const Line& o) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] & o.w[i];
    return r;
  }
  Line operator|(const Line& o) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] | o.w[i];
    return r;
  }
  Line operator^(const Line& o) const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = w[i] ^ o.w[i];
    return r;
  }
  Line operator~() const {
    Line r;
    for (int i = 0; i < W; ++i) r.w[i] = ~w[i];
    return r;
  }
  void Set(int k) { w[static_cast<std::size_t>(k / 64)] |= std::uint64_t{1} << (k % 64); }
};

// Bit k of the result is bit k + K of a; zeros come in at the top.
template <int K, int W>
Line<W> Down(const Line<W>& a) {
  Line<W> r;
  for (int i = 0; i + 1 < W; ++i) r.w[i] = a.w[i] >> K | a.w[i + 1] << (64 - K);
  r.w[W - 1] = a.w[W - 1] >> K;
  return r;
}

// Bit k + K of the result is bit k of a; zeros come in at the bottom.
template <int K, int W>
Line<W> Up(const Line<W>& a) {
  Line<W> r;
  r.w[0] = a.w[0] << K;
  for (int i = 1; i < W; ++i) r.w[i] = a.w[i] << K | a.w[i - 1] >> (64 - K);
  return r;
}

template <int W>
int Count(const Line<W>& a) {
  int n = 0;
  for (int i = 0; i < W; ++i) n += std::popcount(a.w[i]);
  return n;
}

// For sets that are usually empty or nearly so (runs, finder-like patterns): cheaper
// than a full population count where the processor has no instruction for it.
template <int W>
int CountSparse(const Line<W>& a) {
  int n = 0;
  for (int i = 0; i < W; ++i)
    for (std::uint64_t v = a.w[i]; v != 0; v &= v - 1) ++n;
  return n;
}

// Bits 0 .. n - 1 set.
template <int W>
Line<W> Ones(int n) {
  Line<W> r;
  for (int i = 0; i < W; ++i) {
    const int bits = std::clamp(n - 64 * i, 0, 64);
    r.w[i] = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  }
  return r;
}

// Adds up the set bits of many lines. Lines of at most 32 bits (Narrow) go two to a
// word, which halves the population counts, the bulk of the scoring where the
// processor has no instruction for them.
template <int W, bool Narrow>
class BitTotal {
public:
  void Add(const Line<W>& a) {
    if constexpr (Narrow) {
      if (half_) {
        total_ += std::popcount(pending_ | a.w[0] << 32);
      } else {
        pending_ = a.w[0];
      }
      half_ = !half_;
    } else {
      total_ += Count(a);
    }
  }
  int Total() const { return total_ + (half_ ? std::popcount(pending_) : 0); }

private:
  std::uint64_t pending_ = 0;
  bool half_ = false;
  int total_ = 0;
};

// same: bit k set when modules k and k + 1 are of one colour (k + 1 inside the line).
// A run of length L has L - 4 windows of five; widening each run's windows by two bits
// gives L - 2 bits, its penalty. The next run starts after this one ends, so the
// widened sets do not meet.
template <int W>
Line<W> RunPenaltyBits(const Line<W>& same) {
  const Line<W> two = same & Down<1>(same);
  const Line<W> five = two & Down<2>(two);  // modules k .. k + 4 of one colour
  return five | Up<1>(five) | Up<2>(five);
}

template <int W>
int FinderLikeCount(const Line<W>& modules) {
  // The line moved up by the margin; every bit outside it is light, including four
  // below and at least four above (the word count leaves room for them).
  const Line<W> dark = Up<kMargin>(modules);
  const Line<W> light = ~dark;
  const Line<W> dark2 = dark & Down<1>(dark);
  const Line<W> dark3 = dark2 & Down<2>(dark);
  // 1011101 starting at bit k.
  const Line<W> core = dark & Down<1>(light) & Down<2>(dark3) & Down<5>(light) & Down<6>(dark);
  if (CountSparse(core) == 0) return 0;  // most lines
  const Line<W> light2 = light & Down<1>(light);
  const Line<W> light4 = light2 & Down<2>(light2);
  return CountSparse(light4 & Down<4>(core)) + CountSparse(core & Down<7>(light4));
}

template <int W, bool Narrow>
PenaltyScore ScoreLines(const Line<W>* rows, const Line<W>* columns, int n) {
  const Line<W> pairs = Ones<W>(n - 1);
  BitTotal<W, Narrow> runs, blocks, dark;
  int finderLike = 0;
  Line<W> sameAbove;
  for (int y = 0; y < n; ++y) {
    const Line<W>& row = rows[y];
    const Line<W> same = ~(row ^ Down<1>(row)) & pairs;
    runs.Add(RunPenaltyBits(same));
    finderLike += FinderLikeCount(row);
    dark.Add(row);
    if (y > 0) {
      // A block: both rows agree at x and x + 1, and the upper row agrees with itself.
      const Line<W> vertical = ~(rows[y - 1] ^ row);
      blocks.Add(vertical & Down<1>(vertical) & sameAbove);
    }
    sameAbove = same;
  }
  for (int x = 0; x < n; ++x) {
    const Line<W>& column = columns[x];
    runs.Add(RunPenaltyBits(~(column ^ Down<1>(column)) & pairs));
    finderLike += FinderLikeCount(column);
  }
  const int total = n * n;
  PenaltyScore score;
  score.Runs = runs.Total();
  score.Blocks = 3 * blocks.Total();
  score.FinderLike = 40 * finderLike;
  score.Balance = 10 * (std::abs(20 * dark.Total() - 10 * total) / total);
  return score;
}

template <int W>
PenaltyScore ScoreLines(const Line<W>* rows, const Line<W>* columns, int n) {
  if constexpr (W == 1) {
    if (n <= 32) return ScoreLines<W, true>(rows, columns, n);
  }
  return ScoreLines<W, false>(rows, columns, n);
}

template <int W>
PenaltyScore ScoreMatrix(const QrMatrix& m) {
  const int n = m.Size;
  std::vector<Line<W>> lines(2 * static_cast<std::size_t>(n));
  Line<W>* rows = lines.data();
  Line<W>* columns = rows + n;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (m.IsDark(x, y)) {
        rows[y].Set(x);
        columns[x].Set(y);
      }
  return ScoreLines(rows, columns, n);
}

// The mask patterns over a line of up to 192 modules, for each line index modulo 12
// (every pattern repeats within 12 rows and 12 columns): along rows (bit j of row i) and
// along columns (bit i of column j).
struct MaskPatterns {
  std::array<std::array<std::array<std::uint64_t, kMaxWords>, 12>, 8> rows{}, columns{};

  MaskPatterns() {
    for (int mask = 0; mask < 8; ++mask)
      for (int line = 0; line < 12; ++line)
        for (int k = 0; k < 64 * kMaxWords; ++k) {
          const auto bit = std::uint64_t{1} << (k % 64);
          const auto word = static_cast<std::size_t>(k / 64);
          if (MaskHolds(mask, line, k)) rows[mask][line][word] |= bit;
          if (MaskHolds(mask, k, line)) columns[mask][line][word] |= bit;
        }
  }
};

const MaskPatterns& Patterns() {
  static const MaskPatterns patterns;
  return patterns;
}

constexpr std::uint64_t kLowBits = 0x0101010101010101;
static_assert(std::endian::native == std::endian::little, "bytes are packed in memory order");

// Eight bytes of 0 or 1 (in memory order) to eight bits, the first byte lowest: the
// product moves byte k's bit to bit 56 + k without carries between them.
std::uint64_t PackBytes(std::uint64_t bytes) { return (bytes * 0x0102040810204080) >> 56; }

template <int W>
Line<W> PatternLine(const std::array<std::uint64_t, kMaxWords>& words) {
  Line<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = words[static_cast<std::size_t>(i)];
  return r;
}

// Transposes a square of 32 or 64 lines of as many bits in place: halves, quarters,
// ... of the square swap places across its diagonal.
void TransposeSquare(std::uint64_t* a, int bits) {
  std::uint64_t low = bits == 64 ? 0x00000000FFFFFFFF : 0x000000000000FFFF;
  for (int j = bits / 2; j != 0; j >>= 1, low ^= low << j) {
    for (int k = 0; k < bits; k = (k + j + 1) & ~j) {
      const std::uint64_t t = ((a[k] >> j) ^ a[k + j]) & low;
      a[k] ^= t << j;
      a[k + j] ^= t;
    }
  }
}

// columns[x] bit y = rows[y] bit x, for an n x n matrix, a 64 x 64 block at a time
// (one 32 x 32 block when that covers it).
template <int W>
void Transpose(const Line<W>* rows, Line<W>* columns, int n) {
  const int bits = n <= 32 ? 32 : 64;
  std::array<std::uint64_t, 64> block{};
  for (int across = 0; across < W; ++across)
    for (int down = 0; down < W; ++down) {
      for (int r = 0; r < bits; ++r) {
        const int y = down * 64 + r;
        block[static_cast<std::size_t>(r)] = y < n ? rows[y].w[static_cast<std::size_t>(across)] : 0;
      }
      TransposeSquare(block.data(), bits);
      for (int r = 0; r < bits && across * 64 + r < n; ++r)
        columns[across * 64 + r].w[static_cast<std::size_t>(down)] = block[static_cast<std::size_t>(r)];
    }
}

template <int W>
int ApplyBestMaskPacked(std::span<std::uint8_t> symbol, std::span<const std::uint8_t> data, int version,
                        int level) {
  const std::span<const std::uint8_t> function = symbol;
  const int n = clsQRCode::SymbolSize(version);
  const auto stride = static_cast<std::size_t>(n + 3);
  // Function modules (dark ones and the free rest) and the unmasked codeword modules,
  // as rows and as columns; then the candidate symbol's rows and columns.
  enum { kDarkRows, kFreeRows, kDataRows, kDarkColumns, kFreeColumns, kDataColumns, kRows, kColumns, kSets };
  std::vector<Line<W>> lines(kSets * static_cast<std::size_t>(n));
  auto set = [&](int which, int k) { return lines.data() + static_cast<std::ptrdiff_t>(which) * n + k; };

  // Rows eight modules at a time (the last piece of a row is read with whatever
  // follows it and cut to the row); columns by transposing the rows.
  for (int y = 0; y < n; ++y) {
    const std::size_t rowAt = static_cast<std::size_t>(y) * stride;
    const std::size_t dataAt = static_cast<std::size_t>(y) * static_cast<std::size_t>(n);
    for (int x = 0; x < n; x += 8) {
      const auto ux = static_cast<std::size_t>(x);
      std::uint64_t f = 0, d = 0;
      std::memcpy(&f, function.data() + rowAt + ux, std::min<std::size_t>(8, function.size() - rowAt - ux));
      std::memcpy(&d, data.data() + dataAt + ux, std::min<std::size_t>(8, data.size() - dataAt - ux));
      const std::uint64_t inRow = n - x >= 8 ? 0xFF : (std::uint64_t{1} << (n - x)) - 1;
      const std::uint64_t dark = PackBytes(f & kLowBits) & inRow;
      const std::uint64_t free = ~PackBytes((f | f >> 1) & kLowBits) & inRow;
      const auto word = static_cast<std::size_t>(x / 64);
      set(kDarkRows, y)->w[word] |= dark << (x % 64);
      set(kFreeRows, y)->w[word] |= free << (x % 64);
      set(kDataRows, y)->w[word] |= (PackBytes(d & kLowBits) & free) << (x % 64);
    }
  }
  if (version >= 7) {
    const int word = VersionWord(version);
    ForEachVersionModule(n, [&](int x, int y, int bit) {
      if ((word >> bit) & 1) {
        set(kDarkRows, y)->Set(x);
        set(kDarkColumns, x)->Set(y);
      }
    });
  }

  Transpose(set(kDarkRows, 0), set(kDarkColumns, 0), n);
  Transpose(set(kFreeRows, 0), set(kFreeColumns, 0), n);
  Transpose(set(kDataRows, 0), set(kDataColumns, 0), n);

  const MaskPatterns& patterns = Patterns();
  // The candidate symbol of a mask: function modules, masked data, format information.
  auto build = [&](int mask) {
    for (int k = 0, phase = 0; k < n; ++k, phase = phase == 11 ? 0 : phase + 1) {
      *set(kRows, k) = *set(kDarkRows, k) |
                       (*set(kFreeRows, k) & (*set(kDataRows, k) ^ PatternLine<W>(patterns.rows[mask][phase])));
      *set(kColumns, k) =
          *set(kDarkColumns, k) |
          (*set(kFreeColumns, k) & (*set(kDataColumns, k) ^ PatternLine<W>(patterns.columns[mask][phase])));
    }
    const int format = FormatWord(level, mask);
    ForEachFormatModule(n, [&](int x, int y, int bit) {
      if ((format >> bit) & 1) {
        set(kRows, y)->Set(x);
        set(kColumns, x)->Set(y);
      }
    });
  };
  int best = 0;
  int bestTotal = 0;
  for (int mask = 0; mask < 8; ++mask) {
    build(mask);
    const int total = ScoreLines(set(kRows, 0), set(kColumns, 0), n).Total();
    if (mask == 0 || total < bestTotal) {
      best = mask;
      bestTotal = total;
    }
  }

  if (best != 7) build(best);
  for (int y = 0; y < n; ++y) {
    const Line<W>& row = *set(kRows, y);
    std::uint8_t* out = symbol.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < n; ++x)
      out[x] = static_cast<std::uint8_t>((row.w[static_cast<std::size_t>(x / 64)] >> (x % 64)) & 1);
  }
  return best;
}

// Words a line of n modules needs beside its two margins.
int WordsFor(int n) { return (n + 2 * kMargin + 63) / 64; }

}  // namespace

PenaltyScore ScorePenalty(const QrMatrix& matrix) {
  const int n = matrix.Size;
  if (n < 1 || n > kMaxScoredSize || matrix.Width < n ||
      matrix.Cells.size() < static_cast<std::size_t>(matrix.Width) * static_cast<std::size_t>(n))
    throw std::invalid_argument("cannot score a " + std::to_string(n) + "-module matrix");
  switch (WordsFor(n)) {
    case 1: return ScoreMatrix<1>(matrix);
    case 2: return ScoreMatrix<2>(matrix);
    default: return ScoreMatrix<3>(matrix);
  }
}

int ApplyBestMask(std::span<std::uint8_t> symbol, std::span<const std::uint8_t> data, int version, int level) {
  const int n = clsQRCode::SymbolSize(version);
  if (n == 0) throw std::out_of_range("version " + std::to_string(version));
  const auto un = static_cast<std::size_t>(n);
  if (symbol.size() < (un + 3) * (un + 3) || data.size() < un * un)
    throw std::out_of_range("matrices too small for version " + std::to_string(version));
  switch (WordsFor(n)) {
    case 1: return ApplyBestMaskPacked<1>(symbol, data, version, level);
    case 2: return ApplyBestMaskPacked<2>(symbol, data, version, level);
    default: return ApplyBestMaskPacked<3>(symbol, data, version, level);
  }
}

}  // namespace qr
