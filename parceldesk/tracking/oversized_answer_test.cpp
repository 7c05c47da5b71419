// Detection and query answers far larger than any real one.
#include <string>

#include <gtest/gtest.h>

#include "answer_limits.h"
#include "tracking_answer.h"

namespace {

TEST(OversizedAnswer, CompanyCodesKeepTheFirstEntries) {
  std::u16string answer = u"[";
  for (size_t i = 0; i < net::kMostListEntries + 5; ++i) answer += u"{\"comCode\":\"c\",\"n\":\"1\"},";
  answer.replace(answer.find(u"\"c\""), 3, u"\"first\"");
  const auto codes = tracking::CompanyCodes(answer);
  ASSERT_EQ(codes.size(), net::kMostListEntries);
  EXPECT_EQ(codes.front(), u"first");
  EXPECT_EQ(tracking::FirstCompanyCode(answer), u"first");
}

TEST(OversizedAnswer, ALongCompanyCodeIsCut) {
  const std::u16string code(net::kMostValueChars * 3, u'z');
  const std::u16string answer = u"[{\"comCode\":\"" + code + u"\",\"n\":\"1\"}]";
  EXPECT_EQ(tracking::FirstCompanyCode(answer).size(), net::kMostValueChars);
  EXPECT_EQ(tracking::CompanyCodes(answer).at(0).size(), net::kMostValueChars);
}

}  // namespace
