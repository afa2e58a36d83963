/*
 * Checks boxes stored as a minimum and a maximum corner: set operations, containment, rounding and
 * the checked conversion to 16-bit pixels. A box is empty when a maximum does not exceed its
 * minimum, which includes inverted boxes.
 */
#include "core/geometry/box2d.h"
#include "core/geometry/lengths.h"

#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

LogicalBox box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}

TEST(Box2DTest, IntersectionAndUnionAreCornerWise) {
    // The larger minima (5, 0) and the smaller maxima (10, 5) form the result; boxes that merely
    // share the edge x = 10 give none.
    EXPECT_EQ(box(0, 0, 10, 10).intersection(box(5, -5, 15, 5)), box(5, 0, 10, 5));
    EXPECT_EQ(box(0, 0, 10, 10).intersection(box(10, 0, 20, 10)), std::nullopt);
    EXPECT_EQ(box(0, 0, 10, 10).union_with(box(5, -5, 15, 5)), box(0, -5, 15, 10));
    // An empty box adds nothing to a union, whether it has zero width as here or is inverted as
    // below.
    EXPECT_EQ(box(0, 0, 10, 10).union_with(box(50, 50, 50, 60)), box(0, 0, 10, 10));
    EXPECT_EQ(box(50, 50, 40, 60).union_with(box(0, 0, 10, 10)), box(0, 0, 10, 10));
}

TEST(Box2DTest, IntegerAreasDoNotWrap) {
    // The whole screen: 480 * 272 = 130560 pixels, beyond the 16-bit range of the coordinates.
    const PhysicalBoxI16 screen{{0, 0}, {480, 272}};
    EXPECT_EQ(screen.area(), 480 * 272);
    EXPECT_EQ(screen.size().area(), 480 * 272);
}

TEST(Box2DTest, ContainmentAndEmptiness) {
    EXPECT_TRUE(box(0, 0, 10, 10).contains({0, 9.5f}));
    // The maximum edge is outside for a point, yet a contained box may reach up to it.
    EXPECT_FALSE(box(0, 0, 10, 10).contains({0, 10}));
    EXPECT_TRUE(box(0, 0, 10, 10).contains_box(box(2, 2, 10, 10)));
    EXPECT_FALSE(box(0, 0, 10, 10).contains_box(box(2, 2, 11, 10)));
    EXPECT_TRUE(box(3, 3, 3, 8).is_empty());
    EXPECT_TRUE(box(3, 3, 2, 8).is_empty());
    EXPECT_EQ(box(1, 2, 4, 8).size(), (LogicalSize{3, 6}));
}

TEST(Box2DTest, RoundOutCoversAndRoundInStaysInside) {
    const LogicalBox b = box(-0.5f, 1.25f, 3.5f, 4.75f);
    EXPECT_EQ(b.round_out(), box(-1, 1, 4, 5));
    EXPECT_EQ(b.round_in(), box(0, 2, 3, 4));
    // Halves round away from zero: -0.5 goes to -1 and 3.5 to 4.
    EXPECT_EQ(b.round(), box(-1, 1, 4, 5));
}

TEST(Box2DTest, LogicalDirtyBoxToPhysicalI16) {
    // The renderer's path: scale, round outwards, then a checked conversion to i16.
    const LogicalBox dirty = box(10.2f, 20.7f, 30.1f, 40.0f);
    // Scaling gives about (15.3, 31.05) and (45.15, 60); rounding outwards takes the floor of the
    // first corner and the ceiling of the second.
    const auto physical = (dirty * ScaleFactor(1.5f)).round_out().try_cast<std::int16_t>();
    EXPECT_EQ(physical, (PhysicalBoxI16{{15, 31}, {46, 60}}));
    // 30000 * 2 = 60000 does not fit into 16 bits, so there is no box rather than a wrapped one.
    EXPECT_EQ((box(0, 0, 30000, 10) * ScaleFactor(2)).round_out().try_cast<std::int16_t>(),
              std::nullopt);
}

TEST(Box2DTest, InflateAndDeflate) {
    EXPECT_EQ(box(0, 0, 10, 10).inflate(1, 2), box(-1, -2, 11, 12));
    EXPECT_EQ(box(0, 0, 10, 10).deflate(1, 2), box(1, 2, 9, 8));
}

} // namespace
} // namespace korva
