#include "ansi_codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiCodePage, IsTheChineseCodePage) { EXPECT_EQ(ansi::CodePage(), 936u); }

struct Sample {
  std::u16string text;
  std::string bytes;
};

const Sample kSamples[] = {
    {u"上海", "\xC9\xCF\xBA\xA3"},
    {u"中文 abc", "\xD6\xD0\xCE\xC4 abc"},
    {u"已签收", "\xD2\xD1\xC7\xA9\xCA\xD5"},
    {u"", ""},
};

TEST(AnsiCodePage, ChineseTextRoundTripsThroughItsGbkBytes) {
  for (const auto& s : kSamples) {
    EXPECT_EQ(ansi::FromUtf16(s.text), s.bytes);
    EXPECT_EQ(ansi::ToUtf16(s.bytes), s.text);
    EXPECT_EQ(ansi::Gb2312ToUtf16(s.bytes), s.text);
  }
}

TEST(AnsiCodePage, CharacterOutsideTheCodePageBecomesQuestionMark) {
  EXPECT_EQ(ansi::FromUtf16(u"a\u0E01b"), "a?b");  // a Thai letter
}

TEST(AnsiCodePage, DoubleByteCharacters) {
  EXPECT_TRUE(ansi::IsDoubleByte(u'上'));
  EXPECT_TRUE(ansi::IsDoubleByte(u'\uFF11'));  // full-width digit one
  EXPECT_TRUE(ansi::IsDoubleByte(u'\u3000'));  // full-width space
  EXPECT_FALSE(ansi::IsDoubleByte(u'A'));
  EXPECT_FALSE(ansi::IsDoubleByte(u' '));
  EXPECT_FALSE(ansi::IsDoubleByte(u'\u0E01'));
}

// Bytes that are no GBK character decode to U+FFFD, one for each byte that cannot
// start a character, in both builds alike.
TEST(AnsiCodePage, InvalidBytesDecodeToTheReplacementCharacter) {
  const struct {
    const char* what;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"a byte no character starts with", "a\xFF" "b", u"a\uFFFD" "b"},
      {"a lead byte at the end", "ab\x81", u"ab\uFFFD"},
      {"a lead byte before a space", "\x81 a", u"\uFFFD a"},
      {"a pair GBK leaves unassigned", "\xAA\xA1", u"\uFFFD\uFFFD"},
      {"the euro sign's single byte", "\x80", u"\u20AC"},
      {"a lead byte before a control character", "\xB0\x0A" "x", u"\uFFFD\nx"},
      {"valid text around them", "\xC9\xCF\xFF\xBA\xA3", u"上\uFFFD海"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ansi::ToUtf16(c.bytes), c.text) << c.what;
    EXPECT_EQ(ansi::Gb2312ToUtf16(c.bytes), c.text) << c.what;
  }
}

// Each UTF-16 unit the code page lacks becomes one "?" (so a character beyond the
// basic plane becomes two), in both builds alike.
TEST(AnsiCodePage, EachUnencodableUnitBecomesOneQuestionMark) {
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"\u0E01", "?"},
      {u"上\u0E01海", "\xC9\xCF?\xBA\xA3"},
      {u"a\U0001F600b", "a??b"},
      {std::u16string{char16_t{0xD800}, u'x'}, "?x"},  // a lone surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ansi::FromUtf16(c.text), c.bytes) << testing::PrintToString(c.text);
  }
}

}  // namespace
