/*
 * Checks that corner radii count as uniform or zero only if all four agree, and that scaling and
 * casting keep each corner in its place.
 */
#include "core/geometry/border_radius.h"
#include "core/geometry/lengths.h"

#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

TEST(BorderRadiusTest, UniformOnlyWhenAllCornersAreEqual) {
    EXPECT_EQ(LogicalBorderRadius::from_length(LogicalLength(4)).as_uniform(), 4.0f);
    // The odd corner is tried both last and first, so a comparison that skips either end is
    // caught.
    EXPECT_EQ((LogicalBorderRadius{4, 4, 4, 3}.as_uniform()), std::nullopt);
    EXPECT_EQ((LogicalBorderRadius{3, 4, 4, 4}.as_uniform()), std::nullopt);
    EXPECT_TRUE(LogicalBorderRadius{}.is_zero());
    EXPECT_FALSE((LogicalBorderRadius{0, 0, 1, 0}.is_zero()));
}

TEST(BorderRadiusTest, KeepsCornerOrderThroughScaleAndCast) {
    const LogicalBorderRadius r{1.5f, 2.5f, 3.5f, 4.5f};
    const PhysicalBorderRadius scaled = r * ScaleFactor(2);
    EXPECT_EQ(scaled, (PhysicalBorderRadius{3, 5, 7, 9}));
    EXPECT_EQ(scaled.cast<std::int16_t>(), (PhysicalBorderRadiusI16{3, 5, 7, 9}));
    // The cast drops the fraction: 1.5 becomes 1 and 4.5 becomes 4.
    EXPECT_EQ(r.cast<std::int16_t>(), (BorderRadius<std::int16_t, LogicalPx>{1, 2, 3, 4}));
    // 40000 exceeds the 16-bit maximum of 32767, and one such corner fails the whole conversion.
    EXPECT_EQ((PhysicalBorderRadius{1, 2, 3, 40000}.try_cast<std::int16_t>()), std::nullopt);
}

} // namespace
} // namespace korva
