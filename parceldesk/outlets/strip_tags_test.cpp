/*
 * A table test of StripTags covering tagged Chinese text, a "<" with no ">" after it, a stray ">"
 * and empty input.
 */
#include "strip_tags.h"

#include <gtest/gtest.h>

namespace {

TEST(StripTags, RemovesEachRunFromOpeningToNextClosingBracket) {
  struct Case {
    std::u16string_view text;
    std::u16string_view stripped;
  } cases[] = {
      {u"<p>张杨路<b>1号</b>至500号</p>", u"张杨路1号至500号"},
      {u"a<b<c>d", u"ad"},             // a second "<" inside a tag belongs to it
      {u"距离<5公里", u"距离<5公里"},  // no closing bracket: kept
      {u"x>y<z", u"x>y<z"},
      {u"<>", u""},
      {u"<b>顺丰</b> 网点<br/>", u"顺丰 网点"},
      {u"1 < 2 and 3 > 2", u"1  2"},
      {u"x <open", u"x <open"},
      {u"a<>b>c", u"ab>c"},
      {u"<A HREF='x'>Link</A>", u"Link"},
      {u"", u""},
  };
  // A comparison read as a tag is removed too: "1 < 2 and 3 > 2" loses "< 2 and 3 >" and leaves "1
  // 2".
  for (const auto& c : cases) EXPECT_EQ(outlets::StripTags(c.text), c.stripped);
}

}  // namespace
