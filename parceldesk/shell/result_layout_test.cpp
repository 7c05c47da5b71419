// Placement of the result box in both modes, with the main form's design list and card.
#include "result_layout.h"

#include <gtest/gtest.h>

namespace {

// The list top 840, list height 3450, card left 2640 and card width 5400 stay fixed; only the mode
// and the form height vary.
shell::ResultLayoutInput Form(bool tracking, float height) {
  return {tracking, height, 840.0f, 3450.0f, 2640.0f, 5400.0f};
}

TEST(ResultBoxPlacement, TrackingModeFillsBelowTheSearchBar) {
  const auto box = shell::ResultBoxPlacement(Form(true, 7785.0f));
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->left, 15.0f);
  EXPECT_FLOAT_EQ(box->top, 825.0f);
  // Width is 2640 + 5400 + 15 = 8055, and height is 7785 - 840 + 15 = 6960.
  EXPECT_FLOAT_EQ(box->width, 8055.0f);
  EXPECT_FLOAT_EQ(box->height, 6960.0f);
}

TEST(ResultBoxPlacement, OutletModeSitsUnderTheList) {
  const auto box = shell::ResultBoxPlacement(Form(false, 7785.0f));
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->left, 15.0f);
  // Top is 840 + 3450 + 15; width is 8055 - 30; height is 7785 - 4290 + 15.
  EXPECT_FLOAT_EQ(box->top, 4305.0f);
  EXPECT_FLOAT_EQ(box->width, 8025.0f);
  EXPECT_FLOAT_EQ(box->height, 3510.0f);
}

TEST(ResultBoxPlacement, TooSmallAFormLeavesTheBoxAlone) {
  // Outlet height is 4000 - 4290 + 15 = -275, and tracking height is 800 - 825 = -25. Both are
  // refused, while 825 gives exactly 0, which is kept.
  EXPECT_FALSE(shell::ResultBoxPlacement(Form(false, 4000.0f)));
  EXPECT_FALSE(shell::ResultBoxPlacement(Form(true, 800.0f)));
  const auto justFits = shell::ResultBoxPlacement(Form(true, 825.0f));
  ASSERT_TRUE(justFits);
  EXPECT_FLOAT_EQ(justFits->height, 0.0f);
}

}  // namespace
