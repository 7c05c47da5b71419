// Answers far larger than any real one: lists keep their first entries and the values
// shown on the form are cut to a length the controls can take.
#include <string>

#include <gtest/gtest.h>

#include "answer_limits.h"
#include "company_list.h"
#include "outlet_record.h"
#include "search_outcome.h"

namespace {

std::u16string Number(size_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string CompanyAnswer(size_t count) {
  std::u16string answer = u"{\"companyList\":[";
  for (size_t i = 0; i < count; ++i) {
    answer += u"{\"count\":1,\"companyId\":" + Number(i) + u",\"companyName\":\"C" + Number(i) + u"\",\"x\":0},";
  }
  return answer + u"],\"netList\":[]}";
}

std::u16string OutletAnswer(size_t count, const std::u16string& tel) {
  std::u16string answer = u"{\"netList\":[";
  for (size_t i = 0; i < count; ++i) {
    answer += u"{\"address\":\"A" + Number(i) + u"\",\"id\":" + Number(i) + u",\"name\":\"N" + Number(i) +
              u"\",\"tel\":\"" + tel + u"\",\"url\":null,\"xzqFullName\":\"R\",\"workArea\":\"W\","
              u"\"refuseArea\":\"\",\"score\":1},";
  }
  return answer + u"]}";
}

TEST(OversizedAnswer, ListsKeepTheirFirstEntries) {
  const size_t most = net::kMostListEntries;
  const auto companies = outlets::CompanyList(CompanyAnswer(most + 3));
  ASSERT_EQ(companies.size(), most);
  EXPECT_EQ(companies.front().name, u"C0");
  EXPECT_EQ(companies.back().name, u"C" + Number(most - 1));
  EXPECT_EQ(companies.back().id, Number(most - 1));

  const auto records = outlets::Outlets(OutletAnswer(most + 3, u"13812345678"));
  ASSERT_EQ(records.size(), most);
  EXPECT_EQ(records.back().name, u"N" + Number(most - 1));
  // The last outlet kept still ends where the next one begins.
  EXPECT_EQ(records.back().refuseArea, u"");

  const auto outcome = outlets::ReadSearchAnswer(OutletAnswer(most + 3, u"1"), 5);
  EXPECT_EQ(outcome.outlets.size(), most);
  EXPECT_NE(outcome.tip.find(u"中查询到了" + Number(most) + u"条"), std::u16string::npos);
}

TEST(OversizedAnswer, ShownValuesAreCut) {
  const std::u16string longTel(net::kMostValueChars + 500, u'8');
  const auto records = outlets::Outlets(OutletAnswer(1, u"0" + longTel));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].tel.size(), net::kMostValueChars);
  EXPECT_EQ(records[0].tel.substr(0, 3), u"088");
  EXPECT_EQ(records[0].name, u"N0");  // ordinary values are untouched
}

}  // namespace
