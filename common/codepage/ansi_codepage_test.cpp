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

}  // namespace
