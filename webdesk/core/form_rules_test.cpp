/*
 * Table tests for the edge rules at their exact boundaries, the clamping of each drag mode from
 * one starting size, the height gate and rounding of halves to even.
 */
#include "form_rules.h"

#include <gtest/gtest.h>

namespace webdesk {
namespace {

TEST(EdgeAt, ZonesAlongBottomAndRight) {
  struct Case {
    float x, y;
    EdgeMode mode;
  } cases[] = {
      {100, 100, EdgeMode::None},      {11131, 100, EdgeMode::Right},
      {11130, 100, EdgeMode::None},    {100, 9136, EdgeMode::Bottom},
      {100, 9135, EdgeMode::None},     {11200, 9200, EdgeMode::Corner},
      {11131, 9136, EdgeMode::Corner}, {-50, 9240, EdgeMode::Bottom},
  };
  for (const Case& c : cases) {
    // On 11250 × 9255 the zones begin at x 11131 and y 9136. A negative x inside the bottom zone
    // still gives Bottom, because EdgeAt checks no lower bound.
    EXPECT_EQ(EdgeAt(c.x, c.y, 11250, 9255), c.mode) << c.x << "," << c.y;
  }
}

TEST(DragEdge, StopsAtTheMinimums) {
  // The pointer position becomes the new size. Bottom to y 5000 is clamped to 7500 while the width
  // stays 12000, and Corner to (100, 100) gives both minimums.
  const Size start{12000, 9000};
  struct Case {
    EdgeMode mode;
    float x, y;
    Size expected;
  } cases[] = {
      {EdgeMode::Bottom, 3000, 5000, {12000, 7500}},   {EdgeMode::Bottom, 3000, 9900, {12000, 9900}},
      {EdgeMode::Right, 5000, 100, {11250, 9000}},     {EdgeMode::Right, 13000, 100, {13000, 9000}},
      {EdgeMode::Corner, 100, 100, {11250, 7500}},     {EdgeMode::Corner, 14000, 9500, {14000, 9500}},
      {EdgeMode::None, 100, 100, {12000, 9000}},
  };
  for (const Case& c : cases) {
    const Size got = DragEdge(c.mode, c.x, c.y, start);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
}

TEST(TakesEdgeDrags, OnlyAbove7485Twips) {
  EXPECT_FALSE(TakesEdgeDrags(7485));
  EXPECT_FALSE(TakesEdgeDrags(3000));
  // 7485.5 is exact in float, so it sits just above the strict 7485 limit.
  EXPECT_TRUE(TakesEdgeDrags(7485.5f));
  EXPECT_TRUE(TakesEdgeDrags(9255));
}

TEST(WholeTwips, NearestWithHalvesToEven) {
  EXPECT_EQ(WholeTwips(1234.4f), 1234);
  EXPECT_EQ(WholeTwips(1234.6f), 1235);
  // 1234.5 rounds down to the even 1234 and 1235.5 rounds up to 1236; -7.5 goes to the even -8.
  EXPECT_EQ(WholeTwips(1234.5f), 1234);
  EXPECT_EQ(WholeTwips(1235.5f), 1236);
  EXPECT_EQ(WholeTwips(-7.5f), -8);
}

}  // namespace
}  // namespace webdesk
