/*
 * Checks KeywordPairMatches with the tracking keywords and with a searched address, and checks
 * that texts or keyword strings shorter than two characters match nothing.
 */
#include "keyword_pairs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(KeywordPairs, TrackingKeywords) {
  // 已签 and 签收 overlap: all three characters of 已签收 turn red.
  EXPECT_THAT(tracking::KeywordPairMatches(u"包裹已签收", tracking::kTrackingKeywords), ElementsAre(2u, 3u));
  // 到达 matches at 2 and 离开 at 5; the comma forms no pair.
  EXPECT_THAT(tracking::KeywordPairMatches(u"快件到达,离开中心", tracking::kTrackingKeywords),
              ElementsAre(2u, 5u));
  // 已到 is not adjacent in the keyword text, and 到 is followed here by a space.
  EXPECT_THAT(tracking::KeywordPairMatches(u"已到 上海", tracking::kTrackingKeywords), IsEmpty());
  // 正在, 在派 and 派件 all occur among the keywords, so every position but the last matches.
  EXPECT_THAT(tracking::KeywordPairMatches(u"正在派件", tracking::kTrackingKeywords),
              ElementsAre(0u, 1u, 2u));
}

TEST(KeywordPairs, SearchedAddressInOutletMode) {
  const std::u16string keywords = u"上海市浦东新区 张江";
  // 浦东, 东新 and 新区 start at 3, 4 and 5, while 区全 is no pair.
  EXPECT_THAT(tracking::KeywordPairMatches(u"派送:浦东新区全境", keywords), ElementsAre(3u, 4u, 5u));
  // A pair straddling the space counts too.
  EXPECT_THAT(tracking::KeywordPairMatches(u"新区 张江", keywords), ElementsAre(0u, 1u, 2u, 3u));
}

TEST(KeywordPairs, ShortInputsMatchNothing) {
  // A one-character keyword string returns before any comparison.
  EXPECT_THAT(tracking::KeywordPairMatches(u"到达", u"到"), IsEmpty());
  EXPECT_THAT(tracking::KeywordPairMatches(u"到", tracking::kTrackingKeywords), IsEmpty());
  EXPECT_THAT(tracking::KeywordPairMatches(u"", u""), IsEmpty());
}

}  // namespace
