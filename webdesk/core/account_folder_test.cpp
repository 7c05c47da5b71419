/*
 * Tests the colon replacement and the folder check with tables of names. Some must pass: near
 * misses of device names, leading blanks, inner dots and the longest allowed length. Others must
 * be refused: mixed-case devices, devices with extensions or trailing blanks, superscript port
 * digits and every refused character class. The last test chains both functions to show that a
 * host name with a drive prefix becomes acceptable unless it also holds a separator.
 */
#include "account_folder.h"

#include <gtest/gtest.h>

namespace webdesk {
namespace {

TEST(AccountFolderName, EveryColonBecomesEquals) {
  EXPECT_EQ(AccountFolderName(u"shop:clerk"), u"shop=clerk");
  EXPECT_EQ(AccountFolderName(u"a::b:"), u"a==b=");
  EXPECT_EQ(AccountFolderName(u"旺铺:客服"), u"旺铺=客服");
  EXPECT_EQ(AccountFolderName(u""), u"");
}

TEST(UnsafeFolderReason, PlainNamesAreAccepted) {
  for (const std::u16string_view name : {u"", u"shop=clerk", u"旺铺=客服", u"clerk 1", u" lead",
                                         u"a.b", u"CONSOLE", u"com10", u"...a",
                                         u"COM⁴", u"LPTx", u"CONIN", u"CONOUT$$", u"con$", u"nulls.txt"}) {
    EXPECT_FALSE(UnsafeFolderReason(name).has_value()) << std::string(name.begin(), name.end());
  }
  // 255 code units is the longest accepted name; one more is refused only by the length check.
  EXPECT_FALSE(UnsafeFolderReason(std::u16string(255, u'x')).has_value());
}

TEST(UnsafeFolderReason, NamesThatLeaveOrBendTheFolderAreRefused) {
  for (const std::u16string_view name :
       {u".", u"..", u"..\\up", u"a/b", u"\\\\server\\share", u"C:", u"c:x", u"a<b", u"a>b",
        u"a\"b", u"a|b", u"a?b", u"a*b", u"tab\there", u"trailing ", u"trailing.", u"CON",
        u"con.txt", u"nul", u"Com1", u"lpt9.log", u"AUX ", u"nul.log", u"CON.txt", u"com0", u"LPT0.x",
        u"COM¹", u"com²", u"COM³.txt", u"LPT¹", u"lpt²", u"LPT³.log", u"CONIN$", u"conin$.txt",
        u"CONOUT$", u"conout$.log", u"prn.tar.gz", u"aux .txt"}) {
    EXPECT_TRUE(UnsafeFolderReason(name).has_value()) << std::string(name.begin(), name.end());
  }
  EXPECT_TRUE(UnsafeFolderReason(std::u16string(256, u'x')).has_value());
}

TEST(UnsafeFolderReason, ColonsFromTheHostAreSafeOnceReplaced) {
  // A drive prefix typed as the account name is only a plain name after the replacement.
  EXPECT_FALSE(UnsafeFolderReason(AccountFolderName(u"C:shop")).has_value());
  // The replacement gives "C=\shop", which the separator check still refuses.
  EXPECT_TRUE(UnsafeFolderReason(AccountFolderName(u"C:\\shop")).has_value());
}

}  // namespace
}  // namespace webdesk
