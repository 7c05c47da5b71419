/*
 * Table-driven check of ReadSearchAnswer's four stages. For each answer and picked company it
 * compares the stage, tip text, counts of companies and outlets, and result text, including
 * failure texts read in place of answers.
 */
#include "search_outcome.h"

#include <gtest/gtest.h>

namespace {

using outlets::SearchStage;

constexpr char16_t kCompanies[] =
    u"{\"companyList\":["
    u"{\"count\":2,\"companyId\":1101,\"companyName\":\"申通快递\",\"companyCode\":\"shentong\"},"
    u"{\"count\":0,\"companyId\":1102,\"companyName\":\"圆通速递\",\"companyCode\":\"yuantong\"},"
    u"{\"count\":0,\"companyId\":1103,\"companyName\":\"中通快递\",\"companyCode\":\"zhongtong\"}],";

// Wraps the given netList entries in an answer that always offers the three companies.
std::u16string Answer(std::u16string_view netList) {
  return kCompanies + std::u16string(u"\"netList\":[") + std::u16string(netList) + u"],\"total\":0}";
}

constexpr char16_t kTwoOutlets[] =
    u"{\"address\":\"张杨路500号\",\"id\":310115001,\"name\":\"浦东张杨路分部\",\"tel\":\"021-58301234\","
    u"\"x\":0},{\"address\":\"世纪大道88号\",\"id\":310115002,\"name\":\"陆家嘴营业部\",\"tel\":\"\",\"x\":0}";

// A failure text read with a company picked gives kNoOutlets and no companies, because stage
// depends only on the outlet list once a company is picked.
TEST(ReadSearchAnswer, TwoStageCompanyChoice) {
  const std::u16string found = u"条符合条件的快递分公司。您还可以选择其他快递";
  struct Case {
    std::u16string answer;
    int32_t companyId;
    SearchStage stage;
    std::u16string tip;
    size_t companies, outlets;
  } cases[] = {
      {Answer(u""), 0, SearchStage::kChooseCompany, u"选择一个您要查询的快递公司", 3, 0},
      // Without a company the outlets are not read, whatever the answer holds.
      {Answer(kTwoOutlets), 0, SearchStage::kChooseCompany, u"选择一个您要查询的快递公司", 3, 0},
      {u"{\"companyList\":[],\"netList\":[]}", 0, SearchStage::kNoCompanies,
       u"没有符合查询条件的快递分公司。", 0, 0},
      {u"错误:60秒超时", 0, SearchStage::kNoCompanies, u"没有符合查询条件的快递分公司。", 0, 0},
      {Answer(kTwoOutlets), 1101, SearchStage::kOutletsFound, u"申通快递 中查询到了2" + found, 3, 2},
      // A company the answer no longer offers has no name.
      {Answer(kTwoOutlets), 1199, SearchStage::kOutletsFound, u" 中查询到了2" + found, 3, 2},
      {Answer(u""), 1103, SearchStage::kNoOutlets, u"没有符合查询条件的快递分公司。您还可以选择其他快递", 3, 0},
      {u"服务器太忙,请稍等1分钟后重试。", 1101, SearchStage::kNoOutlets,
       u"没有符合查询条件的快递分公司。您还可以选择其他快递", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answer) + " company " + std::to_string(c.companyId));
    const auto outcome = outlets::ReadSearchAnswer(c.answer, c.companyId);
    EXPECT_EQ(outcome.stage, c.stage);
    EXPECT_EQ(outcome.tip, c.tip);
    EXPECT_EQ(outcome.companies.size(), c.companies);
    EXPECT_EQ(outcome.outlets.size(), c.outlets);
    // The result text is set only when outlets are found; every other stage leaves it empty.
    EXPECT_EQ(outcome.resultText, c.stage == SearchStage::kOutletsFound
                                      ? u"双击上方快递公司列表可以加载更加详细的派送信息"
                                      : u"");
  }
}

}  // namespace
