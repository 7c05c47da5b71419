/*
 * Tests the escaping of detail-page paths and both cleaning recipes against pages shaped like the
 * service's. The expected strings are exact, so they show which line breaks and spaces are left
 * after tags, spaces and boilerplate go. DetailText is also checked to pick the right recipe.
 */
#include "detail_page.h"

#include <gtest/gtest.h>

namespace {

// Each character other than an ASCII letter or digit becomes the %XX of its UTF-8 bytes: "/" is
// %2F, "." is %2E, and a lone surrogate comes out as the three bytes EF BF BD.
TEST(DetailPagePath, OrdinaryIdsUnchangedEverythingElseEncoded) {
  struct Case {
    std::u16string_view id;
    std::u16string_view path;
  } cases[] = {
      {u"310115001", u"/network/networkDt310115001.htm"},
      {u"abcXYZ09", u"/network/networkDtabcXYZ09.htm"},
      {u"", u"/network/networkDt.htm"},
      // An id from the answer cannot climb out of the page's folder, add a query or
      // name another host.
      {u"/../../admin", u"/network/networkDt%2F%2E%2E%2F%2E%2E%2Fadmin.htm"},
      {u"1?x=1#y", u"/network/networkDt1%3Fx%3D1%23y.htm"},
      {u"\\..\\x", u"/network/networkDt%5C%2E%2E%5Cx.htm"},
      {u"@evil.example:80/x", u"/network/networkDt%40evil%2Eexample%3A80%2Fx.htm"},
      {u"\"12\" 3%", u"/network/networkDt%2212%22%203%25.htm"},
      {u"1\r\nHost: x", u"/network/networkDt1%0D%0AHost%3A%20x.htm"},
      {u"网点", u"/network/networkDt%E7%BD%91%E7%82%B9.htm"},
      {u"\xD800" u"1", u"/network/networkDt%EF%BF%BD1.htm"},  // lone surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(outlets::DetailPagePath(c.id), c.path);
}

// An outlet-card page as the service serves it (after decoding).
constexpr char16_t kCardPage[] =
    u"<html><head><title>申通快递浦东张杨路分部</title></head><body>\r\n"
    u"<!-- 网点信息 -->\r\n"
    u"<div class=\"kd-info\">\r\n"
    u"\t<h2>申通快递浦东张杨路分部 <a href=\"/claim\">认领网点</a></h2>\r\n"
    u"\t<p>联系电话：021-58301234&nbsp;13812345678</p>\r\n\r\n\r\n"
    u"\t<p>负责人：王&nbspx 先生</p>\r\n"
    u"\t<p>本站更新：2026-11-30</p>\r\n"
    u"\t<p><a href=\"/edit\">[网点数据有更新，我要提交]</a>联系时，请一定说明是在快递100看到的信息，谢谢！</p>\r\n"
    u"</div>\r\n"
    u"<div class=\"other\">其他 内容</div></body></html>";

// Trace: the space before the claim link and 认领网点 go, "&nbsp;" becomes the space between the two
// numbers, and "&nbspx" becomes " x" while the ASCII space before 先生 goes. The text ends in two CR
// LF: one from the edit paragraph's line and one before </div>.
TEST(OutletCardText, CleansTheCardBlock) {
  EXPECT_EQ(outlets::OutletCardText(kCardPage),
            // The three line breaks in a row go entirely, joining the lines around them.
            u"\r\n申通快递浦东张杨路分部\r\n联系电话：021-58301234 13812345678"
            u"负责人：王 x先生\r\n数据更新时间：2026-11-30\r\n\r\n");
}

// Each block is wrapped in a kd-info div without the telephone sentence, so DetailText must match
// OutletCardText. Four CR LF lose their first three and keep one.
TEST(OutletCardText, OnlyEntitySpacesSurvive) {
  struct Case {
    std::u16string_view block;
    std::u16string_view text;
  } cases[] = {
      {u"A&nbsp;B C", u"A BC"},
      {u"A&nbspB", u"A B"},
      {u"A&nbsp;&nbsp;B", u"A  B"},
      {u"全角　空格", u"全角　空格"},  // only the ASCII space goes
      {u"a-->b", u"ab"},
      {u"x\r\n\r\n\r\n\r\ny", u"x\r\ny"},
  };
  for (const auto& c : cases) {
    const std::u16string page = u"<div class=\"kd-info\">" + std::u16string(c.block) + u"</div>";
    EXPECT_EQ(outlets::OutletCardText(page), c.text);
    EXPECT_EQ(outlets::DetailText(page), c.text);
  }
}

// The page also holds a kd-info block, which must not reach the output, since the sentence sends
// DetailText to the tel_tian block.
constexpr char16_t kTelephonePage[] =
    u"<html><body><div class=\"kd-info\">不应显示</div>\r\n"
    u"<div class=\"tel_tian\">\r\n"
    u"\t<h3>该网点暂不支持在线下单，请电话联系快递网点下单</h3>\r\n\r\n"
    u"\t<p>张师傅&nbsp;13912345678 <span>认领网点</span></p>\r\n"
    u"\t<p>请告知我：您是从快递100找到我的，谢谢！</p>\r\n"
    u"\t<p>好评+1分 中评0分 差评-1分</p><p>未反馈时默认为好评</p>\r\n"
    u"\t<p>[网点数据有更新，我要提交] --></p>\r\n"
    u"<div class=\"shrapnel01\" id=\"s\"></div></div></body></html>";

// Trace: removing spaces makes the rating line match its spaceless pattern, so it goes. The CR LF
// pair after the h3 goes, joining it to the 张师傅 line, and "-->" and the edit text leave an empty
// line.
TEST(TelephoneOrderText, CleansTheTelephoneBlock) {
  const std::u16string expected =
      u"\r\n该网点暂不支持在线下单，请电话联系快递网点下单"
      u"张师傅 13912345678\r\nLanvo提示您:如联系快递员请告知是通过快递100网站找到的。\r\n";
  EXPECT_EQ(outlets::TelephoneOrderText(kTelephonePage), expected);
  EXPECT_EQ(outlets::DetailText(kTelephonePage), expected);
}

// The third page holds the sentence, so the telephone recipe runs and finds no tel_tian block; the
// kd-info block present is never looked at.
TEST(DetailText, PagesWithoutTheirBlockGiveEmptyText) {
  for (const std::u16string_view page :
       {std::u16string_view(u"请求超时"), std::u16string_view(u"<html><body>页面不存在</body></html>"),
        std::u16string_view(u"请电话联系快递网点下单<div class=\"kd-info\">x</div>"),
        std::u16string_view(u"")}) {
    EXPECT_EQ(outlets::DetailText(page), u"") << testing::PrintToString(std::u16string(page));
  }
}

}  // namespace
