// Penalty scoring on packed lines: every row and column is a bit string of 64-bit
// words, so runs, 2 x 2 blocks and finder-like patterns are found with shifts, ANDs and
// population counts over whole words rather than module by module. The word count is
// fixed per symbol size (one word up to version 9, two up to version 25, three above),
// which keeps the small symbols on plain 64-bit arithmetic; version 1 goes two lines to
// a word. Candidate masks are scored in turn, and one stops as soon as it cannot win.

#include "qr_penalty.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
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

// Scores the lines; stops early, with a partial score of at least limit, once the
// total reaches limit (a candidate mask that cannot win needs no exact score).
template <int W, bool Narrow>
PenaltyScore ScoreLines(const Line<W>* rows, const Line<W>* columns, int n, int limit) {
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
  const int total = n * n;
  PenaltyScore score;
  score.Blocks = 3 * blocks.Total();
  score.Balance = 10 * (std::abs(20 * dark.Total() - 10 * total) / total);
  auto partial = [&] {
    score.Runs = runs.Total();
    score.FinderLike = 40 * finderLike;
    return score.Total();
  };
  for (int x = 0; x < n; ++x) {
    if (x % 8 == 0 && partial() >= limit) return score;
    const Line<W>& column = columns[x];
    runs.Add(RunPenaltyBits(~(column ^ Down<1>(column)) & pairs));
    finderLike += FinderLikeCount(column);
  }
  partial();
  return score;
}

// Lines of at most this many modules, with their margins, fit twice in a word.
constexpr int kMaxPairedSize = 32 - 2 * kMargin;

// ScoreLines for lines of at most 24 modules (version 1), two lines to a word: line k
// in the low half, line k + 1 in the high half, so every shift, mask and count serves
// both. Each half keeps the margins it has alone, so no pattern spans the two.
PenaltyScore ScoreLinesPaired(const Line<1>* rows, const Line<1>* columns, int n, int limit) {
  constexpr int kHigh = 32;
  const std::uint64_t ones = (std::uint64_t{1} << (n - 1)) - 1;
  auto pair = [n](const Line<1>* lines, int k) {
    return lines[k].w[0] | (k + 1 < n ? lines[k + 1].w[0] << kHigh : 0);
  };
  // Bits 0 .. n - 2 of the halves whose line exists.
  auto pairsOf = [&](int k) { return ones | (k + 1 < n ? ones << kHigh : 0); };
  auto same = [](std::uint64_t modules, std::uint64_t pairs) { return ~(modules ^ modules >> 1) & pairs; };
  auto runs = [](std::uint64_t sameBits) {
    const std::uint64_t two = sameBits & sameBits >> 1;
    const std::uint64_t five = two & two >> 2;
    return std::popcount(five | five << 1 | five << 2);
  };
  auto finderLike = [](std::uint64_t modules) {
    return FinderLikeCount(Line<1>{{modules}});
  };

  int runTotal = 0, blocks = 0, finders = 0, dark = 0;
  for (int y = 0; y < n; y += 2) {
    const std::uint64_t p = pair(rows, y);
    const std::uint64_t pairs = pairsOf(y);
    const std::uint64_t sameP = same(p, pairs);
    runTotal += runs(sameP);
    finders += finderLike(p);
    dark += std::popcount(p);
    // Blocks of rows y, y + 1 (low half) and y + 1, y + 2 (high half).
    if (y + 1 < n) {
      const std::uint64_t below = y + 2 < n ? ~std::uint64_t{0} : 0xFFFFFFFF;  // high half only with row y + 2
      const std::uint64_t vertical = ~(p ^ pair(rows, y + 1)) & below;
      blocks += std::popcount(vertical & vertical >> 1 & sameP);
    }
  }
  const int total = n * n;
  PenaltyScore score;
  score.Blocks = 3 * blocks;
  score.Balance = 10 * (std::abs(20 * dark - 10 * total) / total);
  auto partial = [&] {
    score.Runs = runTotal;
    score.FinderLike = 40 * finders;
    return score.Total();
  };
  for (int x = 0; x < n; x += 2) {
    if (x % 8 == 0 && partial() >= limit) return score;
    const std::uint64_t c = pair(columns, x);
    runTotal += runs(same(c, pairsOf(x)));
    finders += finderLike(c);
  }
  partial();
  return score;
}

template <int W>
PenaltyScore ScoreLines(const Line<W>* rows, const Line<W>* columns, int n,
                        int limit = std::numeric_limits<int>::max()) {
  if constexpr (W == 1) {
    if (n <= kMaxPairedSize) return ScoreLinesPaired(rows, columns, n, limit);
    if (n <= 32) return ScoreLines<W, true>(rows, columns, n, limit);
  }
  return ScoreLines<W, false>(rows, columns, n, limit);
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

// Eight bits to eight bytes of 0 or 1 in memory order, bit 0 first: the low seven bits
// land on distinct multiples of 8 without carries; the top bit is placed apart.
std::uint64_t SpreadBits(std::uint64_t eight) {
  return (((eight & 0x7F) * 0x0002040810204081) & kLowBits) | (eight >> 7) << 56;
}

// Eight bytes from p, or those before end (the rest zero).
std::uint64_t Load8(const std::uint8_t* p, const std::uint8_t* end) {
  std::uint64_t v = 0;
  if (end - p >= 8)
    std::memcpy(&v, p, 8);
  else
    std::memcpy(&v, p, static_cast<std::size_t>(end - p));
  return v;
}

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
  std::vector<Line<W>> lines(8 * static_cast<std::size_t>(n));
  Line<W>* const darkRows = lines.data();
  Line<W>* const freeRows = darkRows + n;
  Line<W>* const dataRows = freeRows + n;
  Line<W>* const darkColumns = dataRows + n;
  Line<W>* const freeColumns = darkColumns + n;
  Line<W>* const dataColumns = freeColumns + n;
  Line<W>* const rows = dataColumns + n;
  Line<W>* const columns = rows + n;

  // Rows eight modules at a time (a row's last piece may be read with what follows it
  // and is cut to the row); columns by transposing the rows.
  for (int y = 0; y < n; ++y) {
    const std::uint8_t* cells = function.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* bits = data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(n);
    const std::uint8_t* const cellsEnd = function.data() + function.size();
    const std::uint8_t* const bitsEnd = data.data() + data.size();
    for (int x = 0; x < n; x += 8) {
      const std::uint64_t f = Load8(cells + x, cellsEnd);
      const std::uint64_t d = Load8(bits + x, bitsEnd);
      const std::uint64_t inRow = n - x >= 8 ? 0xFF : (std::uint64_t{1} << (n - x)) - 1;
      const std::uint64_t free = ~PackBytes((f | f >> 1) & kLowBits) & inRow;
      const auto word = static_cast<std::size_t>(x / 64);
      darkRows[y].w[word] |= (PackBytes(f & kLowBits) & inRow) << (x % 64);
      freeRows[y].w[word] |= free << (x % 64);
      dataRows[y].w[word] |= (PackBytes(d & kLowBits) & free) << (x % 64);
    }
  }
  if (version >= 7) {
    const int word = VersionWord(version);
    ForEachVersionModule(n, [&](int x, int y, int bit) {
      if ((word >> bit) & 1) darkRows[y].Set(x);
    });
  }
  Transpose(darkRows, darkColumns, n);
  Transpose(freeRows, freeColumns, n);
  Transpose(dataRows, dataColumns, n);

  const MaskPatterns& patterns = Patterns();
  // The candidate symbol of a mask: function modules, masked data, format information.
  auto build = [&](int mask) {
    for (int k = 0, phase = 0; k < n; ++k, phase = phase == 11 ? 0 : phase + 1) {
      rows[k] = darkRows[k] | (freeRows[k] & (dataRows[k] ^ PatternLine<W>(patterns.rows[mask][phase])));
      columns[k] =
          darkColumns[k] | (freeColumns[k] & (dataColumns[k] ^ PatternLine<W>(patterns.columns[mask][phase])));
    }
    const int format = FormatWord(level, mask);
    ForEachFormatModule(n, [&](int x, int y, int bit) {
      if ((format >> bit) & 1) {
        rows[y].Set(x);
        columns[x].Set(y);
      }
    });
  };
  int best = 0;
  int bestTotal = 0;
  for (int mask = 0; mask < 8; ++mask) {
    build(mask);
    // A later mask wins only with a lower total, so scoring stops once it reaches the best.
    const int total =
        ScoreLines(rows, columns, n, mask == 0 ? std::numeric_limits<int>::max() : bestTotal).Total();
    if (mask == 0 || total < bestTotal) {
      best = mask;
      bestTotal = total;
    }
  }

  if (best != 7) build(best);
  for (int y = 0; y < n; ++y) {
    std::uint8_t* out = symbol.data() + static_cast<std::size_t>(y) * stride;
    // Eight modules at a time; the row has room (its three light extra columns, then
    // the extra rows) for the zeros written past its last module.
    for (int x = 0; x < n; x += 8) {
      const std::uint64_t eight = rows[y].w[static_cast<std::size_t>(x / 64)] >> (x % 64);
      const std::uint64_t bytes = SpreadBits(eight & 0xFF);
      std::memcpy(out + x, &bytes, std::min<std::size_t>(8, symbol.size() - (static_cast<std::size_t>(out - symbol.data()) + static_cast<std::size_t>(x))));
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
