#include "phone_number.h"

#include <gtest/gtest.h>

namespace {

TEST(PickPhoneNumber, Cases) {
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
