/*
 * Checks EpochSeconds against known instants, including a leap day and one second past the 32-bit
 * signed limit. Also checks that both paths keep their fixed query layout while encoding any "#",
 * "&", "=" or "?" typed into a number or code.
 */
#include "tracking_request.h"

#include <gtest/gtest.h>

namespace {

TEST(EpochSeconds, LocalClockReadAsUtc) {
  struct Case {
    tracking::LocalTime now;
    int64_t seconds;
  } cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0},
      {{2000, 2, 29, 12, 0, 0}, 951825600},
      {{2026, 12, 12, 17, 35, 54}, 1797096954},
      {{2038, 1, 19, 3, 14, 8}, 2147483648LL},  // past the 32-bit limit
  };
  for (const auto& c : cases) EXPECT_EQ(tracking::EpochSeconds(c.now), c.seconds);
}

TEST(TrackingRequest, Paths) {
  EXPECT_EQ(tracking::AutoDetectPath(u"3101234567890", 1797096954),
            u"/autonumber/auto?num=3101234567890&1797096954");
  EXPECT_EQ(tracking::QueryPath(u"yunda", u"3101234567890", 1797096955),
            u"/query?type=yunda&postid=3101234567890&id=4&valicode=&nooralce=1&sessionid="
            u"3G56Z9M27A9U96T5T3U7U8Z65R0J1N23.eqnft28pag&time=1797096955");
  EXPECT_EQ(tracking::QueryReferer(u"127.0.0.1:8080"), u"http://127.0.0.1:8080/frame/app/index2.html");
}

// Once encoded, "a&type=b" cannot add a second type parameter and "12#34" cannot cut the path at a
// fragment mark; each becomes percent escapes inside its own value.
TEST(TrackingRequest, TypedSeparatorsCannotCutOrChangeTheQuery) {
  EXPECT_EQ(tracking::AutoDetectPath(u"12#34&x", 5), u"/autonumber/auto?num=12%2334%26x&5");
  EXPECT_EQ(tracking::QueryPath(u"a&type=b", u"1?2", 5),
            u"/query?type=a%26type%3Db&postid=1%3F2&id=4&valicode=&nooralce=1&sessionid="
            u"3G56Z9M27A9U96T5T3U7U8Z65R0J1N23.eqnft28pag&time=5");
}

}  // namespace
