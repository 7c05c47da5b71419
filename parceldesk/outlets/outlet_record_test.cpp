/*
 * Tests Outlets against answers laid out like the service's. It checks that values are cut as
 * written, that tags go from names and areas, and that a literal "<" in an area stays. It also
 * shows that key order decides which piece a value comes from, and that answers without an outlet
 * list give nothing.
 */
#include "outlet_record.h"

#include <gtest/gtest.h>

namespace {

// Two outlets as the service writes them: "address" first, markup inside the areas.
constexpr char16_t kAnswer[] =
    u"{\"companyList\":[{\"count\":2,\"companyId\":1101,\"companyName\":\"申通快递\",\"x\":0}],"
    u"\"netList\":["
    u"{\"address\":\"上海市浦东新区张杨路500号\",\"id\":310115001,\"name\":\"申通快递浦东<b>张杨路</b>分部\","
    u"\"tel\":\"021-58301234 13812345678\",\"url\":\"http://m.example.cn/1\",\"xzqFullName\":"
    u"\"上海,上海市,浦东新区\",\"workArea\":\"<p>张杨路1号至500号，<br/>浦东南路</p>\","
    u"\"refuseArea\":\"<font color=\\\"red\\\">陆家嘴金融区</font>\",\"score\":9},"
    u"{\"address\":\"上海市浦东新区世纪大道88号\",\"id\":310115002,\"name\":\"申通快递陆家嘴营业部\","
    u"\"tel\":\"\",\"url\":null,\"xzqFullName\":\"上海,上海市,浦东新区\",\"workArea\":\"世纪大道\","
    u"\"refuseArea\":\"\",\"score\":7}],\"total\":2}";

// Shows that id is the bare number and that url keeps its quotes when the service quotes it.
TEST(Outlets, RecordsInAnswerOrder) {
  const auto records = outlets::Outlets(kAnswer);
  ASSERT_EQ(records.size(), 2u);
  const auto& first = records[0];
  EXPECT_EQ(first.id, u"310115001");
  EXPECT_EQ(first.address, u"上海市浦东新区张杨路500号");
  // The name comes from the piece with its tags removed, so the <b> pair disappears.
  EXPECT_EQ(first.name, u"申通快递浦东张杨路分部");
  EXPECT_EQ(first.tel, u"021-58301234 13812345678");
  EXPECT_EQ(first.url, u"\"http://m.example.cn/1\"");
  EXPECT_EQ(first.xzqFullName, u"上海,上海市,浦东新区");
  // The <p> and <br/> tags go from the area cut out of the raw piece.
  EXPECT_EQ(first.workArea, u"张杨路1号至500号，浦东南路");
  EXPECT_EQ(first.refuseArea, u"陆家嘴金融区");

  const auto& second = records[1];
  EXPECT_EQ(second.id, u"310115002");
  EXPECT_EQ(second.name, u"申通快递陆家嘴营业部");
  EXPECT_EQ(second.tel, u"");
  EXPECT_EQ(second.url, u"null");
  EXPECT_EQ(second.workArea, u"世纪大道");
  EXPECT_EQ(second.refuseArea, u"");
}

// The areas are cut from the answer before tags are removed: a "<" inside an area is
// text, not the start of a tag that would run on to the next ">" in the answer.
TEST(Outlets, ALessThanSignInsideAnAreaStaysText) {
  // If tags were stripped first, "<5公里…" would run on to the next ">" and swallow the end of
  // workArea and the start of refuseArea.
  const auto records = outlets::Outlets(
      u"{\"netList\":[{\"address\":\"张杨路500号\",\"id\":1,\"name\":\"申通快递浦东分部\","
      u"\"tel\":\"021-58301234\",\"workArea\":\"距离<5公里内派送\","
      u"\"refuseArea\":\"<b>陆家嘴</b>写字楼\",\"x\":0}],\"total\":1}");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].workArea, u"距离<5公里内派送");
  EXPECT_EQ(records[0].refuseArea, u"陆家嘴写字楼");
  // tel stands before workArea, so the run-on tag in the stripped piece does not reach it.
  EXPECT_EQ(records[0].tel, u"021-58301234");
}

// Trace: the list is cut at each "address". Piece 0 holds tel 021-1 and then the second object's
// id 2 and 乙网点. Piece 1 holds only address and tel, so its id and name are empty.
TEST(Outlets, KeysBeforeAddressAreReadFromTheNextPiece) {
  const auto records = outlets::Outlets(
      u"{\"netList\":[{\"id\":1,\"name\":\"甲网点\",\"address\":\"甲路1号\",\"tel\":\"021-1\",\"x\":0},"
      u"{\"id\":2,\"name\":\"乙网点\",\"address\":\"乙路2号\",\"tel\":\"021-2\",\"x\":0}],\"total\":2}");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].address, u"甲路1号");
  EXPECT_EQ(records[0].tel, u"021-1");
  EXPECT_EQ(records[0].id, u"2");
  EXPECT_EQ(records[0].name, u"乙网点");
  EXPECT_EQ(records[1].address, u"乙路2号");
  EXPECT_EQ(records[1].tel, u"021-2");
  EXPECT_EQ(records[1].id, u"");
  EXPECT_EQ(records[1].name, u"");
}

// An empty list, a missing netList, a failure text and an empty string all give no records.
TEST(Outlets, NoListNoOutlets) {
  for (const std::u16string_view answer :
       {u"{\"companyList\":[],\"netList\":[],\"total\":0}", u"{\"companyList\":[]}",
        u"错误:60秒超时", u""}) {
    EXPECT_TRUE(outlets::Outlets(answer).empty()) << testing::PrintToString(std::u16string(answer));
  }
}

}  // namespace
