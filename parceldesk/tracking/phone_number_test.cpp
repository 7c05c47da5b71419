/*
 * Tests PickPhoneNumber on labelled, dashed and mixed texts, and tests LocateNumber on fixed
 * cases. LocateNumber is also compared with a reference that searches each piece separately, over
 * thousands of random short texts built from two or three letters.
 */
#include "phone_number.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(PickPhoneNumber, Cases) {
  // A long landline with no space or slash is cut to 11 characters after 010, 021, 022 or 023, and
  // to 12 otherwise. For example, 021623456789999 has 15 characters and gives 02162345678.
  struct Case {
    const char* what;
    std::u16string text, number;
  } cases[] = {
      {"mobile after a Chinese label and a full-width colon", u"联系电话：13812345678", u"13812345678"},
      {"Beijing landline with a dash", u"010-62345678", u"01062345678"},
      {"Shanghai landline, long, no separator", u"021623456789999", u"02162345678"},
      {"other area code, long", u"0571876543210000", u"057187654321"},
      {"landline then mobile", u"021-62345678 13812345678", u"02162345678"},
      {"landline before a slash", u"0755-1234567/0755-7654321", u"07551234567"},
      {"mobile with trailing text", u"13812345678 (张师傅)", u"13812345678"},
      {"no digits", u"暂无电话", u""},
      {"letters survive", u"1abc", u"1abc"},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(tracking::PickPhoneNumber(c.text), c.number) << c.what;
}

TEST(LocateNumber, Cases) {
  // For the dashed landline, the kept part is 0216234567; its longest tail found in the box is
  // 6234567, at index 7, giving length 7 + 1 = 8.
  struct Case {
    const char* what;
    std::u16string box, number;
    size_t start, length;
  } cases[] = {
      {"number unchanged in the box", u"电话:13812345678 王", u"13812345678", 3, 11},
      {"area code followed by a dash", u"电话:021-62345678", u"02162345678", 7, 8},
      {"nothing found selects the first character", u"abc", u"999", 0, 1},
      {"the longest piece wins over a shorter one found earlier", u"x2345y12345", u"123456", 6, 6},
      {"a piece standing twice is taken where it first stands", u"7123 7123", u"71234", 0, 5},
      {"repeated digits", u"a000000", u"0000", 1, 4},
      {"an empty number selects the first character", u"abc", u"", 0, 1},
  };
  for (const auto& c : cases) {
    const auto selection = tracking::LocateNumber(c.box, c.number);
    EXPECT_EQ(selection.start, c.start) << c.what;
    EXPECT_EQ(selection.length, c.length) << c.what;
  }
}

}  // namespace

namespace {

// The selection rule read literally: try each tail of the number without its last
// character, longest first, with a search of its own.
tracking::Selection LocateByTryingEachPiece(std::u16string_view box, std::u16string_view number) {
  // Piece i drops the first i characters and the last one. At i = size - 1 the piece is empty and
  // found at 0, so the final return is reached only for an empty number.
  for (size_t i = 0; i < number.size(); ++i) {
    const std::u16string_view piece = number.substr(i, number.size() - 1 - i);
    const size_t at = box.find(piece);
    if (at != std::u16string_view::npos) return {at, piece.size() + 1};
  }
  return {0, 1};
}

// For aaaa the kept aaa stands at 0, giving length 4; an empty box finds only the empty piece and
// gives (0, 1).
TEST(LocateNumber, RepeatsAndSelfOverlapTakeTheFirstOccurrenceOfTheLongestTail) {
  struct Case {
    std::u16string box, number;
    size_t start, length;
  } cases[] = {
      {u"13812345678 13812345678", u"13812345678", 0, 11},
      {u"xabaxabab", u"ababz", 5, 5},  // "abab" stands only at 5, after a partial match at 1
      {u"aaab", u"aaaa", 0, 4},
      {u"", u"021", 0, 1},
      {u"abc", u"", 0, 1},
  };
  for (const auto& c : cases) {
    const auto selection = tracking::LocateNumber(c.box, c.number);
    EXPECT_EQ(selection.start, c.start) << std::string(c.box.begin(), c.box.end());
    EXPECT_EQ(selection.length, c.length) << std::string(c.box.begin(), c.box.end());
  }
}

TEST(LocateNumber, AgreesWithTryingEachPieceOnSmallAlphabets) {
  // Texts over two or three letters are full of partial matches and borders.
  uint32_t seed = 12345;
  // The seed is fixed, so every run draws the same 3000 cases.
  const auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (int round = 0; round < 3000; ++round) {
    // Two or three letters only, which makes partial matches and self-overlapping pieces frequent.
    const uint32_t letters = 2 + next(2);
    // Box lengths run from 0 to 13 and number lengths from 0 to 7, so empty texts are drawn too.
    std::u16string box(next(14), u'a'), number(next(8), u'a');
    for (auto& c : box) c = static_cast<char16_t>(u'a' + next(letters));
    for (auto& c : number) c = static_cast<char16_t>(u'a' + next(letters));
    const auto expected = LocateByTryingEachPiece(box, number);
    const auto selection = tracking::LocateNumber(box, number);
    ASSERT_EQ(selection.start, expected.start) << std::string(box.begin(), box.end()) << " / "
                                               << std::string(number.begin(), number.end());
    // ASSERT stops at the first disagreement, with both texts printed by the start check.
    ASSERT_EQ(selection.length, expected.length);
  }
}

}  // namespace
