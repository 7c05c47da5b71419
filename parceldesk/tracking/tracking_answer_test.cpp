/*
 * Table-driven tests for the answer readers: each detection row feeds one answer to both
 * FirstCompanyCode and CompanyCodes and checks the first code and the whole list, and each history
 * row checks HistoryText's full output. A row's `what` text is streamed into the failure message,
 * so a failing row names itself.
 */
#include "tracking_answer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct DetectionCase {
  const char* what;
  std::u16string answer;
  std::u16string first;
  std::vector<std::u16string> codes;
};

// The last row is a failure text with no "comCode" marker at all, which must give an empty first
// code and an empty list.
TEST(DetectionAnswer, Cases) {
  const DetectionCase cases[] = {
      {"no company", u"[]", u"", {}},
      {"one company",
       u"[{\"comCode\":\"yunda\",\"id\":\"\",\"noCount\":1050,\"noPre\":\"3101\",\"startTime\":\"\"}]",
       u"yunda",
       {u"yunda"}},
      {"two companies",
       u"[{\"comCode\":\"yuantong\",\"id\":\"\",\"noCount\":9},{\"comCode\":\"zhongtong\",\"id\":\"\","
       u"\"noCount\":3}]",
       u"yuantong",
       {u"yuantong", u"zhongtong"}},
      {"three companies",
       u"[{\"comCode\":\"a\",\"id\":\"\"},{\"comCode\":\"b\",\"id\":\"\"},{\"comCode\":\"c\",\"id\":\"\"}]",
       u"a",
       {u"a", u"b", u"c"}},
      {"a failure text in place of an answer", u"错误:60秒超时", u"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tracking::FirstCompanyCode(c.answer), c.first) << c.what;
    EXPECT_EQ(tracking::CompanyCodes(c.answer), c.codes) << c.what;
  }
}

struct HistoryCase {
  const char* what;
  std::u16string answer;
  std::u16string text;
};

// The second row shows that "context" as an item's last key yields an empty context, because its
// value ends in a quote and brace rather than the quote-comma-quote closer. The third shows "time"
// first matching inside "ftime". The last two show that text that is not JSON takes the error
// branch with an empty status and detail.
TEST(HistoryText, Cases) {
  const HistoryCase cases[] = {
      {"ok answer in the service's key order",
       u"{\"message\":\"ok\",\"nu\":\"1\",\"status\":\"200\",\"data\":["
       u"{\"time\":\"2026-12-02 09:10:00\",\"ftime\":\"2026-12-02 09:10:00\",\"context\":\"已签收, 签收人 是 本人\",\"location\":\"\"},"
       u"{\"time\":\"2026-12-01 18:00:00\",\"ftime\":\"2026-12-01 18:00:00\",\"context\":\"到达 上海\",\"location\":\"\"}]}",
       u"\r\n2026-12-02 09:10:00  已签收,签收人是本人\r\n2026-12-01 18:00:00  到达上海"},
      {"context as the last key of an item gives an empty context",
       u"{\"message\":\"ok\",\"data\":[{\"time\":\"T1\",\"context\":\"last\"},{\"time\":\"T2\",\"context\":\"x\",\"location\":\"\"}]}",
       u"\r\nT1  \r\nT2  x"},
      {"the first time marker wins, also as the tail of a longer key",
       u"{\"message\":\"ok\",\"data\":[{\"ftime\":\"F\",\"time\":\"T\",\"context\":\"c\",\"location\":\"\"}]}",
       u"\r\nF  c"},
      {"empty data", u"{\"message\":\"ok\",\"status\":\"200\",\"data\":[]}", u""},
      {"service refusal", u"{\"status\":\"201\",\"message\":\"快递公司参数异常:单号不存在或者已经过期\"}",
       u"\r\n返回错误数据:状态201,详情:快递公司参数异常:单号不存在或者已经过期"},
      {"time-out text", u"请求超时", u"\r\n返回错误数据:状态,详情:"},
      {"HTML error page", u"<html><body>502 Bad Gateway</body></html>", u"\r\n返回错误数据:状态,详情:"},
  };
  for (const auto& c : cases) EXPECT_EQ(tracking::HistoryText(c.answer), c.text) << c.what;
}

}  // namespace
