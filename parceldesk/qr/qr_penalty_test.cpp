#include "qr_penalty.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "qr_code.h"

namespace qr {
// Failure messages name the four parts.
void PrintTo(const PenaltyScore& s, std::ostream* os) {
  *os << "{runs " << s.Runs << ", blocks " << s.Blocks << ", finder-like " << s.FinderLike << ", balance "
      << s.Balance << "}";
}
}  // namespace qr

namespace {

using qr::PenaltyScore;

// A square matrix from rows of '#' (dark) and '.' (light).
QrMatrix FromRows(const std::vector<std::string>& rows) {
  QrMatrix m;
  m.Size = static_cast<int>(rows.size());
  m.Width = m.Size + 3;
  m.Cells.assign(static_cast<std::size_t>(m.Width * m.Width), 0);
  for (int y = 0; y < m.Size; ++y)
    for (int x = 0; x < m.Size; ++x)
      m.Cells[static_cast<std::size_t>(y * m.Width + x)] = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
  return m;
}

void SetDark(QrMatrix& m, int x, int y, bool dark) {
  m.Cells[static_cast<std::size_t>(y * m.Width + x)] = dark ? 1 : 0;
}

// Dark where x + y is even: no runs, blocks or finder-like patterns.
QrMatrix Checkerboard(int n) {
  QrMatrix m;
  m.Size = n;
  m.Width = n + 3;
  m.Cells.assign(static_cast<std::size_t>(m.Width * m.Width), 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) SetDark(m, x, y, (x + y) % 2 == 0);
  return m;
}

// The rules applied the slow way, module by module, as a reference for the packed scorer.
PenaltyScore ReferenceScore(const QrMatrix& m) {
  const int n = m.Size;
  PenaltyScore s;
  auto scoreLine = [&](auto at) {
    for (int i = 0; i < n;) {
      int j = i;
      while (j < n && at(j) == at(i)) ++j;
      if (j - i >= 5) s.Runs += 3 + (j - i - 5);
      i = j;
    }
    auto padded = [&](int k) { return k >= 0 && k < n && at(k); };
    const int finder[7] = {1, 0, 1, 1, 1, 0, 1};
    for (int start = -4; start + 6 < n + 4; ++start) {
      bool core = true;
      for (int k = 0; k < 7; ++k) core = core && padded(start + k) == (finder[k] == 1);
      if (!core) continue;
      bool before = true, after = true;
      for (int k = 1; k <= 4; ++k) {
        before = before && !padded(start - k);
        after = after && !padded(start + 6 + k);
      }
      s.FinderLike += 40 * (before + after);
    }
  };
  int dark = 0;
  for (int y = 0; y < n; ++y) {
    scoreLine([&](int x) { return m.IsDark(x, y); });
    scoreLine([&](int x) { return m.IsDark(y, x); });
    for (int x = 0; x < n; ++x) {
      dark += m.IsDark(x, y);
      if (x + 1 < n && y + 1 < n && m.IsDark(x, y) == m.IsDark(x + 1, y) && m.IsDark(x, y) == m.IsDark(x, y + 1) &&
          m.IsDark(x, y) == m.IsDark(x + 1, y + 1))
        s.Blocks += 3;
    }
  }
  s.Balance = 10 * (std::abs(20 * dark - 10 * n * n) / (n * n));
  return s;
}

TEST(PenaltyScore, SmallPatternsCountedByHand) {
  QrMatrix runOfSeven = Checkerboard(8);
  for (int x = 0; x < 7; ++x) SetDark(runOfSeven, x, 0, true);
  QrMatrix lightBlock = Checkerboard(8);
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 2; ++x) SetDark(lightBlock, x, y, false);
  QrMatrix fiftyFivePercent = FromRows(std::vector<std::string>(10, std::string(10, '.')));
  for (int k = 0; k < 55; ++k) SetDark(fiftyFivePercent, k % 10, k / 10, true);

  struct Case {
    const char* name;
    QrMatrix matrix;
    PenaltyScore expected;
  };
  const Case cases[] = {
      {"checkerboard", Checkerboard(6), {0, 0, 0, 0}},
      {"odd checkerboard, 13 of 25 dark", Checkerboard(5), {0, 0, 0, 0}},
      // Five rows and five columns of five: 3 each; 16 blocks; no dark at all.
      {"all light", FromRows(std::vector<std::string>(5, ".....")), {30, 48, 0, 100}},
      // One run of seven: 3 + 2.
      {"run of seven", runOfSeven, {5, 0, 0, 0}},
      {"one light 2x2 block", lightBlock, {0, 3, 0, 0}},
      // A lone finder: runs of seven (edges) and five (inner light ring) in two rows
      // and two columns each; the 3x3 centre holds four blocks; its three middle rows
      // and columns each have the quiet zone on both sides; 33 of 49 dark (67 %).
      {"finder pattern",
       FromRows({"#######", "#.....#", "#.###.#", "#.###.#", "#.###.#", "#.....#", "#######"}),
       {32, 12, 480, 30}},
      // Exactly 55 % dark is one full step from half.
      {"55 of 100 dark", fiftyFivePercent, {128, 213, 0, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(qr::ScorePenalty(c.matrix), c.expected) << c.name;
}

// Lines that cross the 64-bit word boundaries: a full dark row, or column, through the
// middle of a checkerboard is a single run of the whole side.
TEST(PenaltyScore, RunsAcrossWordBoundaries) {
  for (int n : {21, 55, 56, 57, 120, 121, 177}) {
    QrMatrix rowRun = Checkerboard(n);
    QrMatrix columnRun = Checkerboard(n);
    for (int k = 0; k < n; ++k) {
      SetDark(rowRun, k, n / 2, true);
      SetDark(columnRun, n / 2, k, true);
    }
    const PenaltyScore expected{n - 2, 0, 0, 0};
    EXPECT_EQ(qr::ScorePenalty(rowRun), expected) << n;
    EXPECT_EQ(qr::ScorePenalty(columnRun), expected) << n;
  }
}

TEST(PenaltyScore, AgreesWithModuleByModuleRulesOnRandomMatrices) {
  std::mt19937 random(20261213);
  for (int n : {1, 2, 4, 5, 11, 21, 24, 25, 29, 32, 33, 55, 56, 57, 58, 119, 120, 121, 122, 177}) {
    for (int darkPercent : {10, 50, 85}) {
      QrMatrix m = Checkerboard(n);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) SetDark(m, x, y, static_cast<int>(random() % 100) < darkPercent);
      EXPECT_EQ(qr::ScorePenalty(m), ReferenceScore(m)) << n << " modules, " << darkPercent << " % dark";
    }
  }
  // Finder patterns placed at every offset, so their flanks fall on every word edge.
  for (int n : {57, 121, 177}) {
    QrMatrix m = Checkerboard(n);
    for (int at = 0; at + 7 <= n; at += 5)
      for (int k = 0; k < 7; ++k) {
        const bool dark = k != 1 && k != 5;
        SetDark(m, at + k, (at * 3) % n, dark);
        SetDark(m, (at * 7) % n, at + k, dark);
        for (int light = 1; light <= 4; ++light)
          if (at + 6 + light < n) SetDark(m, at + 6 + light, (at * 3) % n, false);
      }
    EXPECT_EQ(qr::ScorePenalty(m), ReferenceScore(m)) << n;
    EXPECT_GT(ReferenceScore(m).FinderLike, 0);
  }
}

TEST(PenaltyScore, RefusesMatricesItCannotScore) {
  QrMatrix empty;
  EXPECT_THROW(qr::ScorePenalty(empty), std::invalid_argument);
  QrMatrix tooLarge = Checkerboard(178);
  EXPECT_THROW(qr::ScorePenalty(tooLarge), std::invalid_argument);
  QrMatrix shortCells = Checkerboard(21);
  shortCells.Cells.resize(100);
  EXPECT_THROW(qr::ScorePenalty(shortCells), std::invalid_argument);
}

const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> corpus = {
      "",
      "TEL:13812345678",
      "01234567",
      "HELLO WORLD",
      "courier outlet contact card",
      "收件人：张三，上海市浦东新区世纪大道100号",
      std::string(150, 'a'),
      std::string(400, '7'),
      "Waybill SF1234567890, 3 PARCELS to room 1207/B; call 021-55558888",
      std::string(1000, 'Z'),
      std::string(1200, 'x'),
  };
  return corpus;
}

// The chosen mask scores lowest of the eight on the finished symbols, the first of
// equals wins, and the symbol is the one that mask gives.
TEST(MaskChoice, LowestTotalOfTheEightMasks) {
  clsQRCode encoder;
  encoder.SetChooseMaskByPenalty(true);
  int masksChosen = 0;
  for (const std::string& text : Corpus()) {
    for (int level = 1; level <= 4; ++level) {
      const auto chosen = encoder.EncodeSymbol(text, 0, level, -1);
      ASSERT_TRUE(chosen) << text.size() << " bytes";
      int best = 0;
      int bestTotal = 0;
      for (int mask = 0; mask < 8; ++mask) {
        const auto fixed = encoder.EncodeSymbol(text, 0, level, mask);
        ASSERT_TRUE(fixed);
        const PenaltyScore score = qr::ScorePenalty(*fixed);
        EXPECT_EQ(score, ReferenceScore(*fixed)) << "mask " << mask;
        if (mask == 0 || score.Total() < bestTotal) {
          best = mask;
          bestTotal = score.Total();
        }
        if (mask == chosen->Mask) {
          EXPECT_EQ(fixed->Cells, chosen->Cells);
        }
      }
      EXPECT_EQ(chosen->Mask, best) << text.size() << " bytes, level " << level;
      masksChosen |= 1 << chosen->Mask;
    }
  }
  // The corpus is varied enough that the choice is not always the same mask.
  EXPECT_GT(std::popcount(static_cast<unsigned>(masksChosen)), 2);
}

// Version information is in place when scoring: it differs per version only, but it
// changes the runs and blocks near two corners.
TEST(MaskChoice, VersionsWithVersionInformation) {
  clsQRCode encoder;
  encoder.SetChooseMaskByPenalty(true);
  for (int version : {7, 14, 25, 26, 40}) {
    const auto chosen = encoder.EncodeSymbol("parcel desk", version, 2, 8);
    ASSERT_TRUE(chosen);
    int bestTotal = 1 << 30;
    int best = -1;
    for (int mask = 0; mask < 8; ++mask) {
      const int total = qr::ScorePenalty(*encoder.EncodeSymbol("parcel desk", version, 2, mask)).Total();
      if (total < bestTotal) {
        bestTotal = total;
        best = mask;
      }
    }
    EXPECT_EQ(chosen->Mask, best) << "version " << version;
  }
}

TEST(MaskChoice, OnlyOutOfRangeMasksAreChosenAndOnlyWhenAskedFor) {
  clsQRCode plain;
  EXPECT_FALSE(plain.ChoosesMaskByPenalty());
  clsQRCode choosing;
  choosing.SetChooseMaskByPenalty(true);
  const std::string text = "HELLO";
  // Mask 0 does not score best for this text, so a choice shows.
  ASSERT_NE(choosing.EncodeSymbol(text, 0, 2, -1)->Mask, 0);
  for (int mask : {-1, 8, 100}) {
    EXPECT_EQ(plain.EncodeSymbol(text, 0, 2, mask)->Mask, 0);
    EXPECT_EQ(choosing.EncodeSymbol(text, 0, 2, mask)->Mask, choosing.EncodeSymbol(text, 0, 2, -1)->Mask);
  }
  for (int mask = 0; mask < 8; ++mask) EXPECT_EQ(choosing.EncodeSymbol(text, 0, 2, mask)->Mask, mask);

  // Each symbol of a sequence gets its own choice.
  const std::vector<std::uint8_t> data(300, 'q');
  std::vector<QrMatrix> chosen;
  const int count = choosing.EncodeSequence(data, chosen, 3, 2, -1, 0);
  ASSERT_GT(count, 1);
  std::vector<int> bestTotals(chosen.size(), 1 << 30), best(chosen.size(), -1);
  for (int mask = 0; mask < 8; ++mask) {
    std::vector<QrMatrix> fixed;
    ASSERT_EQ(choosing.EncodeSequence(data, fixed, 3, 2, mask, 0), count);
    for (std::size_t k = 0; k < fixed.size(); ++k) {
      const int total = qr::ScorePenalty(fixed[k]).Total();
      if (total < bestTotals[k]) {
        bestTotals[k] = total;
        best[k] = mask;
      }
    }
  }
  for (std::size_t k = 0; k < chosen.size(); ++k) EXPECT_EQ(chosen[k].Mask, best[k]) << "symbol " << k;
}

}  // namespace
