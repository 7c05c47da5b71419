// Detection and query answers far larger than any real one.
#include <string>

#include <gtest/gtest.h>

#include "answer_limits.h"
#include "tracking_answer.h"

namespace {

TEST(OversizedAnswer, CompanyCodesKeepTheFirstEntries) {
  std::u16string answer = u"[";
  // Every entry carries a comCode key, so the list exceeds the limit by five entries.
  for (size_t i = 0; i < net::kMostListEntries + 5; ++i) answer += u"{\"comCode\":\"c\",\"n\":\"1\"},";
  // Only the first code is renamed, so the kept codes are shown to be the leading ones.
  answer.replace(answer.find(u"\"c\""), 3, u"\"first\"");
  const auto codes = tracking::CompanyCodes(answer);
  ASSERT_EQ(codes.size(), net::kMostListEntries);
  EXPECT_EQ(codes.front(), u"first");
  EXPECT_EQ(tracking::FirstCompanyCode(answer), u"first");
}

TEST(OversizedAnswer, ALongCompanyCodeIsCut) {
  // A code three times the limit is cut to kMostValueChars by both readers.
  const std::u16string code(net::kMostValueChars * 3, u'z');
  const std::u16string answer = u"[{\"comCode\":\"" + code + u"\",\"n\":\"1\"}]";
  EXPECT_EQ(tracking::FirstCompanyCode(answer).size(), net::kMostValueChars);
  EXPECT_EQ(tracking::CompanyCodes(answer).at(0).size(), net::kMostValueChars);
}

TEST(OversizedAnswer, HistoryKeepsTheFirstItems) {
  std::u16string answer = u"{\"message\":\"ok\",\"status\":\"200\",\"data\":[";
  for (size_t i = 0; i < net::kMostListEntries + 5; ++i) {
    // Only the first item's context reads "cfirst", so the head of the output identifies the first
    // entry.
    answer += u"{\"time\":\"t\",\"context\":\"c" + std::u16string(i == 0 ? u"first" : u"") + u"\",\"x\":\"\"},";
  }
  const std::u16string lines = tracking::HistoryText(answer + u"{}]}");
  size_t count = 0;
  // Each history line starts with CRLF, so counting CRLFs counts lines.
  for (size_t at = 0; (at = lines.find(u"\r\n", at)) != std::u16string::npos; at += 2) ++count;
  EXPECT_EQ(count, net::kMostListEntries);
  // CRLF, time, two spaces, context and the next CRLF make 2 + 1 + 2 + 6 + 2 = 13 characters.
  EXPECT_EQ(lines.substr(0, 13), u"\r\nt  cfirst\r\n");
}

}  // namespace
