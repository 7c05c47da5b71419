#include "address_query.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitAddress, AreaAndKeywordByAddressForm) {
  struct Case {
    std::u16string_view address;
    std::u16string_view area1, area2, keyword;
    bool searchable;
  } cases[] = {
      // Municipality: short name, full name, district, street.
      {u"上海 上海市 浦东新区 张杨路1号", u"上海市", u"浦东新区", u"张杨路1号", true},
      {u"  重庆 重庆市 渝中区 解放碑步行街8号  ", u"重庆市", u"渝中区", u"解放碑步行街8号", true},
      // Province: the keyword starts with the district and keeps its space.
      {u"浙江省 杭州市 西湖区 文三路1号", u"浙江省", u"杭州市", u"西湖区 文三路1号", true},
      // Only the exact short names are municipalities.
      {u"北京市 朝阳区 建国路88号", u"北京市", u"朝阳区", u"建国路88号", true},
      {u"浙江省 杭州市", u"浙江省", u"杭州市", u"", true},
      {u"上海 上海市", u"上海市", u"", u"", false},
      {u"浙江省  杭州市 西湖区", u"浙江省", u"", u"", false},  // two spaces: empty city
      {u"上海市浦东新区张杨路1号", u"上海市浦东新区张杨路1号", u"", u"", false},
      // The keyword follows the first occurrence of the city, even inside the province.
      {u"杭州市西 杭州 西湖区", u"杭州市西", u"杭州", u"市西 杭州 西湖区", true},
      {u"aab aaab x", u"aab", u"aaab", u"x", true},
      // Tabs and full-width spaces do not separate parts.
      {u"浙江省\t杭州市 西湖区", u"浙江省\t杭州市", u"西湖区", u"", true},
      {u"浙江省　杭州市", u"浙江省　杭州市", u"", u"", false},
      {u"", u"", u"", u"", false},
      {u"   ", u"", u"", u"", false},
  };
  for (const auto& c : cases) {
    const auto query = outlets::SplitAddress(c.address);
    EXPECT_EQ(query.area1, c.area1) << testing::PrintToString(std::u16string(c.address));
    EXPECT_EQ(query.area2, c.area2);
    EXPECT_EQ(query.keyword, c.keyword);
    EXPECT_EQ(query.IsSearchable(), c.searchable);
  }
}

TEST(SearchBody, ExactBodyInOrder) {
  constexpr char16_t kShanghaiArea[] =
      u"area=%E4%B8%8A%E6%B5%B7%E5%B8%82-%E6%B5%A6%E4%B8%9C%E6%96%B0%E5%8C%BA";
  const auto shanghai = outlets::SplitAddress(u"上海 上海市 浦东新区 张杨路1号");
  EXPECT_EQ(outlets::SearchBody(shanghai, 0, 1797096954),
            std::u16string(u"method=searchnetwork&") + kShanghaiArea +
                u"&company=&keyword=%E5%BC%A0%E6%9D%A8%E8%B7%AF1%E5%8F%B7&offset=0&size=500&"
                u"1797096954");
  EXPECT_EQ(outlets::SearchBody(shanghai, 1101, 5),
            std::u16string(u"method=searchnetwork&") + kShanghaiArea +
                u"&company=1101&keyword=%E5%BC%A0%E6%9D%A8%E8%B7%AF1%E5%8F%B7&offset=0&size=500&5");

  // The space inside a province keyword stays as typed.
  EXPECT_EQ(outlets::SearchBody(outlets::SplitAddress(u"浙江省 杭州市 西湖区 文三路1号"), 0, 7),
            u"method=searchnetwork&area=%E6%B5%99%E6%B1%9F%E7%9C%81-%E6%9D%AD%E5%B7%9E%E5%B8%82"
            u"&company=&keyword=%E8%A5%BF%E6%B9%96%E5%8C%BA %E6%96%87%E4%B8%89%E8%B7%AF1%E5%8F%B7"
            u"&offset=0&size=500&7");
}

TEST(SearchBody, TypedSeparatorsCannotAddOrChangeParameters) {
  const auto query = outlets::SplitAddress(u"浙江省 杭州市 x&size=9&company=1 #2+3%");
  EXPECT_EQ(outlets::SearchBody(query, 0, 1),
            u"method=searchnetwork&area=%E6%B5%99%E6%B1%9F%E7%9C%81-%E6%9D%AD%E5%B7%9E%E5%B8%82"
            u"&company=&keyword=x%26size%3D9%26company%3D1 %232%2B3%25&offset=0&size=500&1");
}

}  // namespace
