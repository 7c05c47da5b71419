#include "answer_limits.h"

#include <gtest/gtest.h>

namespace {

TEST(CutAtCharacter, KeepsWholeCharacters) {
  struct Case {
    std::u16string_view text;
    size_t most;
    std::u16string_view kept;
  };
  // U+20BB7 is one character of two code units.
  const Case cases[] = {
      {u"0755-1234", 20, u"0755-1234"},
      {u"0755-1234", 4, u"0755"},
      {u"", 0, u""},
      {u"ab\U00020BB7c", 3, u"ab"},   // the cut would split the pair: it goes whole
      {u"ab\U00020BB7c", 4, u"ab\U00020BB7"},
      {u"\U00020BB7", 1, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(net::CutAtCharacter(c.text, c.most), c.kept) << c.most;
  }
}

}  // namespace
