/*
 * Checks that ContactCardFor labels each outlet value and joins the two areas with CR LF, and that
 * an empty record still gives every label.
 */
#include "contact_card.h"

#include <gtest/gtest.h>

namespace {

TEST(ContactCard, LabelledTexts) {
  outlets::OutletRecord outlet;
  outlet.name = u"申通快递浦东张杨路分部";
  outlet.xzqFullName = u"上海,上海市,浦东新区";
  outlet.address = u"上海市浦东新区张杨路500号";
  outlet.tel = u"021-58301234 13812345678";
  outlet.workArea = u"张杨路1号至500号";
  outlet.refuseArea = u"陆家嘴金融区";
  const auto card = outlets::ContactCardFor(outlet);
  EXPECT_EQ(card.name, u"申通快递浦东张杨路分部");
  EXPECT_EQ(card.region, u"地区：上海,上海市,浦东新区");
  EXPECT_EQ(card.address, u"地址：上海市浦东新区张杨路500号");
  EXPECT_EQ(card.telephone, u"电话：021-58301234 13812345678");
  EXPECT_EQ(card.areas, u"可派送范围：张杨路1号至500号\r\n不派送范围：陆家嘴金融区");

  // A default record yields the labels with nothing after them, so each line is still present on
  // the card.
  const auto empty = outlets::ContactCardFor({});
  EXPECT_EQ(empty.telephone, u"电话：");
  EXPECT_EQ(empty.areas, u"可派送范围：\r\n不派送范围：");
}

}  // namespace
