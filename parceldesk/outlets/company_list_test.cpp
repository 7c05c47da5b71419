/*
 * Tests the company-list readers. CompanyList turns an answer into name and id pairs in answer
 * order, and CompanyIdValue reads an id text as a 32-bit whole number. PickedCompanyId combines
 * the two for a selected row, and CompanyNameFor maps an id back to its name. Each table feeds
 * answers, failure texts or boundary numbers and compares the results entry by entry.
 */
#include "company_list.h"

#include <gtest/gtest.h>

namespace {

// Shared by the list test and the PickedCompanyId test. Its ids are kept as texts, so index 1
// reads back as 1102 only through CompanyIdValue.
constexpr char16_t kThreeCompanies[] =
    u"{\"companyList\":["
    u"{\"count\":4,\"companyId\":1101,\"companyName\":\"申通快递\",\"companyCode\":\"shentong\"},"
    u"{\"count\":2,\"companyId\":1102,\"companyName\":\"圆通速递\",\"companyCode\":\"yuantong\"},"
    u"{\"count\":0,\"companyId\":1103,\"companyName\":\"中通快递\",\"companyCode\":\"zhongtong\"}],"
    u"\"netList\":[],\"total\":0}";

// Covers an empty list, one entry, three entries, a failure text and an empty answer; only name
// and id are compared, and count and companyCode are ignored.
TEST(CompanyList, EntriesInAnswerOrder) {
  using Companies = std::vector<outlets::Company>;
  struct Case {
    std::u16string_view answer;
    Companies companies;
  } cases[] = {
      {u"{\"companyList\":[],\"netList\":[],\"total\":0}", {}},
      {u"{\"companyList\":[{\"count\":2,\"companyId\":2201,\"companyName\":\"韵达快递\","
       u"\"companyCode\":\"yunda\"}],\"netList\":[]}",
       {{u"韵达快递", u"2201"}}},
      {kThreeCompanies, {{u"申通快递", u"1101"}, {u"圆通速递", u"1102"}, {u"中通快递", u"1103"}}},
      // The request's failure texts hold no company.
      {u"服务器太忙,请稍等1分钟后重试。", {}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    const auto companies = outlets::CompanyList(c.answer);
    // ASSERT rather than EXPECT, so the loop below never indexes past the shorter of the two
    // vectors.
    ASSERT_EQ(companies.size(), c.companies.size()) << testing::PrintToString(std::u16string(c.answer));
    for (size_t i = 0; i < companies.size(); ++i) {
      EXPECT_EQ(companies[i].name, c.companies[i].name);
      EXPECT_EQ(companies[i].id, c.companies[i].id);
    }
  }
}

TEST(CompanyList, KeysBeforeCountBelongToThePreviousEntry) {
  // Each entry is read from its "count" key to the next one.
  const auto companies = outlets::CompanyList(
      u"[{\"companyId\":1,\"companyName\":\"甲\",\"count\":1,\"x\":0},"
      u"{\"companyId\":2,\"companyName\":\"乙\",\"count\":1,\"x\":0}]");
  // Trace: the piece after the first "count" runs into the second object and so holds companyId 2
  // and 乙. The last piece has no companyName after its "count", so its name is empty.
  ASSERT_EQ(companies.size(), 2u);
  EXPECT_EQ(companies[0].name, u"乙");
  EXPECT_EQ(companies[0].id, u"2");
  EXPECT_EQ(companies[1].name, u"");
}

// The edges of int32_t: 2147483647 and -2147483648 are accepted and 2147483648 is rejected.
// Surrounding spaces are allowed, but quotes, a decimal point and full-width digits make the text
// no number.
TEST(CompanyIdValue, WholeNumbersOnly) {
  struct Case {
    std::u16string_view text;
    std::optional<int32_t> value;
  } cases[] = {
      {u"1101", 1101},
      {u" 42 ", 42},
      {u"-7", -7},
      {u"2147483647", 2147483647},
      {u"-2147483648", INT32_MIN},
      {u"2147483648", std::nullopt},
      {u"99999999999999999999", std::nullopt},
      {u"\"1101\"", std::nullopt},
      {u"12.5", std::nullopt},
      {u"", std::nullopt},
      {u"-", std::nullopt},
      {u"１２", std::nullopt},  // full-width digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outlets::CompanyIdValue(c.text), c.value) << testing::PrintToString(std::u16string(c.text));
  }
}

// With three entries, indexes -1 and 3 are out of range and give nullopt; a valid index whose id
// is "abc" gives nullopt too.
TEST(PickedCompanyId, SelectedEntryWithAWholeNumberId) {
  const auto companies = outlets::CompanyList(kThreeCompanies);
  EXPECT_EQ(outlets::PickedCompanyId(companies, 1), 1102);
  EXPECT_EQ(outlets::PickedCompanyId(companies, -1), std::nullopt);
  EXPECT_EQ(outlets::PickedCompanyId(companies, 3), std::nullopt);
  EXPECT_EQ(outlets::PickedCompanyId({{u"坏数据", u"abc"}}, 0), std::nullopt);
}

// The first match wins for the duplicate 1102, and the entry with the non-numeric id "abc" is
// passed over without stopping the search.
TEST(CompanyNameFor, FirstCompanyWithThatIdOrEmpty) {
  const std::vector<outlets::Company> companies = {
      {u"坏数据", u"abc"}, {u"申通快递", u"1101"}, {u"圆通速递", u"1102"}, {u"重复", u"1102"}};
  EXPECT_EQ(outlets::CompanyNameFor(companies, 1102), u"圆通速递");
  EXPECT_EQ(outlets::CompanyNameFor(companies, 1199), u"");
  EXPECT_EQ(outlets::CompanyNameFor({}, 1101), u"");
}

}  // namespace
