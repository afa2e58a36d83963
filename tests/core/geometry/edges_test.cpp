/*
 * Checks that edge insets shrink a rectangle from all four sides.
 */
#include "core/geometry/edges.h"
#include "core/geometry/lengths.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(EdgesTest, InnerRectangleLeavesEachInsetOut) {
    const LogicalEdges safe_area{10, 4, 20, 2}; // top, right, bottom, left
    // The origin moves by left and top; the width is 480 - 2 - 4 = 474, the height 272 - 10 - 20 =
    // 242.
    EXPECT_EQ(safe_area.inner_rect({{0, 0}, {480, 272}}), (LogicalRect{{2, 10}, {474, 242}}));
    EXPECT_EQ(safe_area.left_length(), LogicalLength(2));
    EXPECT_FALSE(safe_area.is_zero());
    EXPECT_TRUE(LogicalEdges{}.is_zero());
}

} // namespace
} // namespace korva
