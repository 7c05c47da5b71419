#include "gbk_escapes.h"

#include <gtest/gtest.h>

#include "sdk_error.h"

namespace wangwang {
namespace {

struct DecodeCase {
  const char* what;
  std::u16string_view text;
  std::u16string_view decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.what; }

class DecodeGbkEscapesTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeGbkEscapesTest, Decodes) {
  EXPECT_EQ(DecodeGbkEscapes(GetParam().text), GetParam().decoded) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeGbkEscapesTest,
    testing::Values(
        DecodeCase{"no escape", u"shop+buyer 李", u"shop+buyer 李"},
        DecodeCase{"empty", u"", u""},
        DecodeCase{"ascii escapes", u"a%41%7a%20b", u"aAz b"},
        DecodeCase{"nul escape", u"x%00y", std::u16string_view(u"x\0y", 3)},
        DecodeCase{"plus stays", u"a+%2B", u"a++"},
        DecodeCase{"one chinese character", u"%C0%EE", u"李"},
        DecodeCase{"lower-case digits", u"%c0%ee", u"李"},
        DecodeCase{"name with text around", u"ab%D5%C5%C8%FDcd", u"ab张三cd"},
        DecodeCase{"mixed escapes", u"%CD%FA%5F%B0%A2", u"旺_阿"},
        // The character between the two escapes is not looked at.
        DecodeCase{"separator not examined", u"%C0xEE", u"李"},
        DecodeCase{"pair that is no GBK character", u"%80%41z", u"\uFFFDz"},
        DecodeCase{"lead byte at the end", u"ab%C0", u"ab%C0"},
        DecodeCase{"lead byte with half a second escape", u"ab%C0%E", u"ab%C0%E"},
        DecodeCase{"lead byte with a bare percent after", u"%41%C0%", u"A%C0%"},
        DecodeCase{"lead byte one short", u"%C0%EE%D5%C", u"李%D5%C"}),
    [](const testing::TestParamInfo<DecodeCase>& p) {
      std::string name = p.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(DecodeGbkEscapesErrors, NonHexadecimalDigitsAreATypeMismatch) {
  for (std::u16string_view text : {u"%", u"a%4", u"%G1", u"%4 ", u"%-1", u"%C0%EG", u"%C0%%%",
                                   u"%\uFF11\uFF11"}) {
    EXPECT_THROW(DecodeGbkEscapes(text), TypeMismatchError)
        << std::string(text.begin(), text.end());
  }
}

}  // namespace
}  // namespace wangwang
