/*
 * Checks rectangles stored as an origin and a size, in float and in 16-bit integers. Their far
 * edges are exclusive, which decides the results for touching rectangles, for points on an edge
 * and for empty rectangles. Rounding works on the corners, and the size follows from them.
 */
#include "core/geometry/lengths.h"
#include "core/geometry/rect.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace korva {
namespace {

LogicalRect rect(float x, float y, float w, float h) {
    return {{x, y}, {w, h}};
}

// One row of the table; an `expected` of nullopt means no overlap.
struct IntersectionCase {
    LogicalRect a;
    LogicalRect b;
    std::optional<LogicalRect> expected;
};

TEST(RectTest, IntersectionIsNoneUnlessTheRectanglesOverlap) {
    const IntersectionCase cases[] = {
        {rect(0, 0, 10, 10), rect(5, 5, 10, 10), rect(5, 5, 5, 5)},
        {rect(0, 0, 10, 10), rect(2, 3, 4, 5), rect(2, 3, 4, 5)},
        {rect(0, 0, 10, 10), rect(10, 0, 5, 5), std::nullopt}, // touching edges
        {rect(0, 0, 10, 10), rect(20, 20, 5, 5), std::nullopt},
        {rect(0, 0, 10, 10), rect(2, 2, 0, 5), std::nullopt}, // empty inside
    };
    // Each pair is tried in both orders, and intersects() must agree with whether intersection()
    // has a value.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.expected);
        EXPECT_EQ(c.b.intersection(c.a), c.expected);
        EXPECT_EQ(c.a.intersects(c.b), c.expected.has_value());
    }
}

TEST(RectTest, UnionCoversBothAndIgnoresEmptyRectangles) {
    // The far corner is the larger of each pair: max(10, 25) = 25 and max(10, 15) = 15.
    EXPECT_EQ(rect(0, 0, 10, 10).union_with(rect(20, 5, 5, 10)), rect(0, 0, 25, 15));
    // An empty rectangle far away must not stretch the union towards itself.
    EXPECT_EQ(rect(0, 0, 10, 10).union_with(rect(100, 100, 0, 0)), rect(0, 0, 10, 10));
    // Here the empty rectangle is the receiver, so both sides of the union are covered.
    EXPECT_EQ(rect(100, 100, 0, 5).union_with(rect(1, 2, 3, 4)), rect(1, 2, 3, 4));
}

TEST(RectTest, ContainmentIsHalfOpen) {
    const LogicalRect r = rect(0, 0, 10, 10);
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_TRUE(r.contains({9.99f, 9.99f}));
    EXPECT_FALSE(r.contains({10, 5}));
    EXPECT_FALSE(r.contains({5, 10}));
    EXPECT_FALSE(r.contains({-0.01f, 5}));
    EXPECT_TRUE(r.contains_rect(rect(0, 0, 10, 10)));
    // 5 + 6 = 11 reaches beyond the right edge at 10.
    EXPECT_FALSE(r.contains_rect(rect(5, 5, 6, 1)));
    // An empty rectangle has no points to leave out, so it counts as contained wherever it lies.
    EXPECT_TRUE(r.contains_rect(rect(50, 50, 0, 0)));
}

TEST(RectTest, EmptyWhenAnExtentIsNotPositive) {
    EXPECT_FALSE(rect(0, 0, 1, 1).is_empty());
    EXPECT_TRUE(rect(0, 0, 0, 1).is_empty());
    EXPECT_TRUE(rect(0, 0, 1, -2).is_empty());
    EXPECT_TRUE(rect(0, 0, std::numeric_limits<float>::quiet_NaN(), 1).is_empty());
}

TEST(RectTest, RoundingModes) {
    const LogicalRect r = rect(0.4f, 0.6f, 10.2f, 10.2f); // corners (0.4, 0.6) and (10.6, 10.8)
    // The corners round to (0, 1) and (11, 11), hence a height of 10; rounding origin and size
    // separately would give the same here, but not in general.
    EXPECT_EQ(r.round(), rect(0, 1, 11, 10));
    EXPECT_EQ(r.round_out(), rect(0, 0, 11, 11));
    // The near corner rounds up to (1, 1) and the far one down to (10, 10), leaving 9 by 9.
    EXPECT_EQ(r.round_in(), rect(1, 1, 9, 9));
    EXPECT_TRUE(r.round_out().contains_rect(r));
    EXPECT_TRUE(r.contains_rect(r.round_in()));
}

TEST(RectTest, CastTruncatesAndTryCastFailsOutsideI16) {
    // Origin and size are each cut towards zero: -1.7 becomes -1 and 3.9 becomes 3.
    EXPECT_EQ(rect(1.7f, -1.7f, 3.9f, 4.1f).cast<std::int16_t>(),
              (Rect<std::int16_t, LogicalPx>{{1, -1}, {3, 4}}));
    EXPECT_EQ(rect(1, 2, 3, 4).try_cast<std::int16_t>(),
              (Rect<std::int16_t, LogicalPx>{{1, 2}, {3, 4}}));
    EXPECT_EQ(rect(40000, 0, 1, 1).try_cast<std::int16_t>(), std::nullopt);
    // Converting NaN to an integer is undefined in C++, so the checked cast has to reject it
    // before converting.
    EXPECT_EQ(rect(0, 0, 1, std::numeric_limits<float>::quiet_NaN()).try_cast<std::int16_t>(),
              std::nullopt);
}

TEST(RectTest, InflateDeflateAndTranslate) {
    // The amount applies on both sides: x moves from 10 to 8 and the width grows by 2 * 2 to 24.
    // Deflating is the reverse.
    EXPECT_EQ(rect(10, 10, 20, 20).inflate(2, 3), rect(8, 7, 24, 26));
    EXPECT_EQ(rect(10, 10, 20, 20).deflate(2, 3), rect(12, 13, 16, 14));
    EXPECT_EQ(rect(10, 10, 20, 20).translate({-5, 5}), rect(5, 15, 20, 20));
}

TEST(RectTest, BoundingRectangleOfPoints) {
    const std::array<LogicalPoint, 4> corners = {{{3, -1}, {-2, 4}, {5, 2}, {0, 0}}};
    // x runs from -2 to 5 and y from -1 to 4, each extreme coming from a different point.
    EXPECT_EQ(LogicalRect::from_points(corners), rect(-2, -1, 7, 5));
    EXPECT_EQ(LogicalRect::from_size({4, 5}), rect(0, 0, 4, 5));
}

TEST(RectTest, IntegerRectanglesForTheRenderer) {
    const PhysicalRectI16 a{{0, 0}, {480, 272}};
    const PhysicalRectI16 b{{470, 260}, {20, 20}};
    // b extends to (490, 280) but a ends at (480, 272), which leaves 10 by 12.
    EXPECT_EQ(a.intersection(b), (PhysicalRectI16{{470, 260}, {10, 12}}));
    EXPECT_EQ(a.to_box(), (PhysicalBoxI16{{0, 0}, {480, 272}}));
}

} // namespace
} // namespace korva
