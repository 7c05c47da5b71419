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

struct LineTotals {
  int runs = 0;        // 3 + (length - 5) for each run of five or more
  int finderLike = 0;  // patterns found
};

// same: bit k set when modules k and k + 1 are of one colour (k + 1 inside the line).
template <int W>
void AddRuns(const Line<W>& same, LineTotals& t) {
  const Line<W> two = same & Down<1>(same);
  const Line<W> five = two & Down<2>(two);  // modules k .. k + 4 of one colour
  // A run of length L has L - 4 such windows; widening each run's windows by two bits
  // gives L - 2 bits, its penalty. The next run starts after this one ends, so the
  // widened sets do not meet.
  t.runs += Count(five | Up<1>(five) | Up<2>(five));
}

template <int W>
void AddFinderLike(const Line<W>& modules, LineTotals& t) {
  // The line moved up by the margin; every bit outside it is light, including four
  // below and at least four above (the word count leaves room for them).
  const Line<W> dark = Up<kMargin>(modules);
  const Line<W> light = ~dark;
  const Line<W> dark2 = dark & Down<1>(dark);
  const Line<W> dark3 = dark2 & Down<2>(dark);
  // 1011101 starting at bit k.
  const Line<W> core = dark & Down<1>(light) & Down<2>(dark3) & Down<5>(light) & Down<6>(dark);
  if (CountSparse(core) == 0) return;  // most lines
  const Line<W> light2 = light & Down<1>(light);
  const Line<W> light4 = light2 & Down<2>(light2);
  t.finderLike += CountSparse(light4 & Down<4>(core)) + CountSparse(core & Down<7>(light4));
}

template <int W>
PenaltyScore ScoreLines(const Line<W>* rows, const Line<W>* columns, int n) {
  const Line<W> pairs = Ones<W>(n - 1);
  LineTotals t;
  int blocks = 0;
  int dark = 0;
  Line<W> sameAbove;
  for (int y = 0; y < n; ++y) {
    const Line<W>& row = rows[y];
    const Line<W> same = ~(row ^ Down<1>(row)) & pairs;
    AddRuns(same, t);
    AddFinderLike(row, t);
    dark += Count(row);
    if (y > 0) {
      // A block: both rows agree at x and x + 1, and the upper row agrees with itself.
      const Line<W> vertical = ~(rows[y - 1] ^ row);
      blocks += Count(vertical & Down<1>(vertical) & sameAbove);
    }
    sameAbove = same;
  }
  for (int x = 0; x < n; ++x) {
    const Line<W>& column = columns[x];
    AddRuns(~(column ^ Down<1>(column)) & pairs, t);
    AddFinderLike(column, t);
  }
  const int total = n * n;
  PenaltyScore score;
  score.Runs = t.runs;
  score.Blocks = 3 * blocks;
  score.FinderLike = 40 * t.finderLike;
  score.Balance = 10 * (std::abs(20 * dark - 10 * total) / total);
  return score;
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

template <int W>
int ChooseMaskPacked(std::span<const std::uint8_t> function, std::span<const std::uint8_t> data, int version,
                     int level) {
  const int n = clsQRCode::SymbolSize(version);
  const auto stride = static_cast<std::size_t>(n + 3);
  // Function modules (dark ones and the free rest) and the unmasked codeword modules,
  // as rows and as columns; then the candidate symbol's rows and columns.
  enum { kDarkRows, kFreeRows, kDataRows, kDarkColumns, kFreeColumns, kDataColumns, kRows, kColumns, kSets };
  std::vector<Line<W>> lines(kSets * static_cast<std::size_t>(n));
  auto set = [&](int which, int k) { return lines.data() + static_cast<std::ptrdiff_t>(which) * n + k; };

  // Rows eight modules at a time; columns module by module, without branches on the
  // (random) data.
  for (int y = 0; y < n; ++y) {
    const std::uint8_t* cells = function.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* bits = data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(n);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
      std::uint64_t f = 0, d = 0;
      std::memcpy(&f, cells + x, 8);
      std::memcpy(&d, bits + x, 8);
      const std::uint64_t dark = PackBytes(f & kLowBits);
      const std::uint64_t free = ~PackBytes((f | f >> 1) & kLowBits) & 0xFF;
      const auto word = static_cast<std::size_t>(x / 64);
      set(kDarkRows, y)->w[word] |= dark << (x % 64);
      set(kFreeRows, y)->w[word] |= free << (x % 64);
      set(kDataRows, y)->w[word] |= (PackBytes(d & kLowBits) & free) << (x % 64);
    }
    for (; x < n; ++x) {
      const auto word = static_cast<std::size_t>(x / 64);
      const std::uint64_t isFree = cells[x] == 0;
      set(kDarkRows, y)->w[word] |= std::uint64_t{cells[x] == 1} << (x % 64);
      set(kFreeRows, y)->w[word] |= isFree << (x % 64);
      set(kDataRows, y)->w[word] |= (isFree & bits[x]) << (x % 64);
    }
  }
  // Columns a word at a time, gathered in registers.
  for (int x = 0; x < n; ++x) {
    for (int word = 0; word * 64 < n; ++word) {
      std::uint64_t dark = 0, free = 0, bits = 0;
      for (int y = word * 64, top = std::min(n, y + 64); y < top; ++y) {
        const std::uint8_t cell = function[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
        const std::uint64_t isFree = cell == 0;
        dark |= std::uint64_t{cell == 1} << (y % 64);
        free |= isFree << (y % 64);
        bits |= (isFree & data[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)])
                << (y % 64);
      }
      set(kDarkColumns, x)->w[static_cast<std::size_t>(word)] = dark;
      set(kFreeColumns, x)->w[static_cast<std::size_t>(word)] = free;
      set(kDataColumns, x)->w[static_cast<std::size_t>(word)] = bits;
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

  const MaskPatterns& patterns = Patterns();
  int best = 0;
  int bestTotal = 0;
  for (int mask = 0; mask < 8; ++mask) {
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
    const int total = ScoreLines(set(kRows, 0), set(kColumns, 0), n).Total();
    if (mask == 0 || total < bestTotal) {
      best = mask;
      bestTotal = total;
    }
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

int ChooseMask(std::span<const std::uint8_t> function, std::span<const std::uint8_t> data, int version,
               int level) {
  const int n = clsQRCode::SymbolSize(version);
  if (n == 0) throw std::out_of_range("version " + std::to_string(version));
  const auto un = static_cast<std::size_t>(n);
  if (function.size() < (un + 3) * (un + 3) || data.size() < un * un)
    throw std::out_of_range("matrices too small for version " + std::to_string(version));
  switch (WordsFor(n)) {
    case 1: return ChooseMaskPacked<1>(function, data, version, level);
    case 2: return ChooseMaskPacked<2>(function, data, version, level);
    default: return ChooseMaskPacked<3>(function, data, version, level);
  }
}

}  // namespace qr
