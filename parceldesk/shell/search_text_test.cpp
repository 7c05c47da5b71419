// The search box's text rules: which texts are addresses, how Enter dispatches, and
// tag stripping.
#include "search_text.h"

#include <gtest/gtest.h>

namespace {

using shell::ClassifySearch;
using shell::SearchKind;

constexpr char16_t kPrompt[] = u"输入单号/买家收件地址后按 Enter 进行搜索";

TEST(HasDoubleByteChar, AddressesAndWaybillNumbers) {
  struct Case {
    std::u16string text;
    bool expected;
  };
  const Case cases[] = {
      {u"YT1234567890", false},
      {u"A-1_2.3/4 (x)", false},
      {u"", false},
      {u"上海市浦东新区", true},
      {u"1234５678", true},      // full-width digit
      {u"1234　5678", true},     // full-width space
      {u"123，456", true},        // full-width comma
      {u"€100", false},           // single byte 0x80 in code page 936
      {u"\U0001F600", false},     // not in the code page: "?"
      {u"abc한", false},          // Hangul is not in GBK either
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::HasDoubleByteChar(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(SearchText, TrimAndRemoveTouchOnlyAsciiSpaces) {
  EXPECT_EQ(shell::TrimSpaces(u"  a b  "), u"a b");
  EXPECT_EQ(shell::TrimSpaces(u"   "), u"");
  EXPECT_EQ(shell::TrimSpaces(u"\t a\u3000"), u"\t a\u3000");
  EXPECT_EQ(shell::RemoveSpaces(u" YT 1234  5678 "), u"YT12345678");
}

TEST(ClassifySearch, DispatchTable) {
  struct Case {
    std::u16string box;
    SearchKind kind;
    std::u16string text;
  };
  const Case cases[] = {
      {u"YT 1234 5678", SearchKind::kTracking, u"YT12345678"},
      {u"  YT1234  ", SearchKind::kTracking, u"YT1234"},
      {u"  上海市 浦东新区 张江路  ", SearchKind::kOutletSearch, u"上海市 浦东新区 张江路"},
      {u"1234５678", SearchKind::kOutletSearch, u"1234５678"},
      {u" 1234　5678 ", SearchKind::kOutletSearch, u"1234　5678"},
      {u"", SearchKind::kNothing, u""},
      {u"     ", SearchKind::kNothing, u"     "},
      {kPrompt, SearchKind::kNothing, kPrompt},
  };
  for (const Case& c : cases) {
    const auto request = ClassifySearch(c.box, kPrompt);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.text, c.text);
  }
}

}  // namespace
