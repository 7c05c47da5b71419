/*
 * Table-driven checks of TextBetween's marker rules. Each case names its rule in `what`, so a
 * failing EXPECT prints which rule broke. A second test checks that markers far into a long text
 * are still found.
 */
#include "text_between.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* what;
  std::u16string text, start, end, expected;
};

// In the second case the end quote is found at position 1, inside the start marker itself, so the
// result is empty even though "yunda" follows. In the JSON case, the only quote-comma-quote lies
// before the start marker, so the search from the marker finds nothing.
const Case kCases[] = {
    {"value between markers", u"{\"com\":\"yunda\",\"num\":\"1\"}", u"\"com\":\"", u"\",\"",
     u"yunda"},
    {"end search starts where the start marker begins", u"{\"com\":\"yunda\"}", u"\"com\":\"",
     u"\"", u""},
    {"first start marker wins", u"<b>1</b><b>2</b>", u"<b>", u"</b>", u"1"},
    {"zero-length value", u"a=;b", u"a=", u";", u""},
    {"missing start marker", u"abc", u"x", u"c", u""},
    {"missing end marker", u"abc", u"a", u"x", u""},
    {"last value of a JSON object is not found with a quote-comma-quote end",
     u"{\"a\":\"1\",\"context\":\"已签收\"}", u"\"context\":\"", u"\",\"", u""},
    {"end marker inside the start marker gives empty", u"xaby", u"ab", u"b", u""},
    {"end marker overlapping the start marker's tail", u"xabcb", u"abc", u"cb", u""},
    {"empty start: everything before the last end", u"one/two/three", u"", u"/", u"one/two"},
    {"empty start, end missing", u"one", u"", u"/", u""},
    {"empty end: everything after the first start", u"a[1][2]", u"[", u"", u"1][2]"},
    {"empty end, start missing", u"abc", u"[", u"", u""},
    {"both empty", u"abc", u"", u"", u""},
    {"empty text", u"", u"a", u"b", u""},
    {"Chinese markers", u"状态:已签收,详情", u"状态:", u",", u"已签收"},
    {"case-sensitive search", u"<B>x</B><b>y</b>", u"<b>", u"</b>", u"y"},
};

TEST(TextBetween, Cases) {
  for (const auto& c : kCases) {
    EXPECT_EQ(net::TextBetween(c.text, c.start, c.end), c.expected) << c.what;
  }
}

TEST(TextBetween, FindsMarkersInAMegabyteOfText) {
  // 1 << 20 is 1,048,576 filler characters, placed before the markers so both are matched far into
  // the text.
  std::u16string text(1 << 20, u'x');
  text += u"<id>42</id>";
  EXPECT_EQ(net::TextBetween(text, u"<id>", u"</id>"), u"42");
}

}  // namespace
