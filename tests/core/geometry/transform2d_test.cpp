/*
 * Checks 2D affine transforms by composing them and applying them to points, vectors and
 * rectangles. Composition reads from left to right: in a.then(b), a acts on the point first.
 */
#include "core/geometry/lengths.h"
#include "core/geometry/transform2d.h"

#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

TEST(Transform2DTest, ThenAppliesTheLeftTransformFirst) {
    const auto scale = LogicalTransform::scale(2, 3);
    const auto move = LogicalTransform::translation(10, 20);
    const LogicalPoint p{1, 1};
    // (1, 1) scales to (2, 3) and moves to (12, 23). In the other order it moves to (11, 21) and
    // then scales to (22, 63).
    EXPECT_EQ(scale.then(move).transform_point(p), (LogicalPoint{12, 23}));
    EXPECT_EQ(move.then(scale).transform_point(p), (LogicalPoint{22, 63}));
    EXPECT_EQ(scale.then(move).transform_point(p), move.transform_point(scale.transform_point(p)));
}

TEST(Transform2DTest, RotationTurnsXTowardsY) {
    const auto quarter = LogicalTransform::rotation(1.5707964f);
    const LogicalPoint p = quarter.transform_point({1, 0});
    // The angle is a rounded pi / 2, so its cosine is not exactly zero and the results need a
    // tolerance.
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}

TEST(Transform2DTest, InverseUndoesAndSingularHasNone) {
    // Powers of two have exact reciprocals, which allows comparing the round trip with plain
    // equality.
    const auto t = LogicalTransform::scale(2, 4).then_translate({3, -1});
    const auto inverse = t.inverse();
    ASSERT_TRUE(inverse.has_value());
    EXPECT_EQ(inverse->transform_point(t.transform_point({5, 6})), (LogicalPoint{5, 6}));
    EXPECT_EQ(t.then(*inverse), LogicalTransform::identity());
    EXPECT_EQ(LogicalTransform::scale(0, 1).inverse(), std::nullopt);
    // Neither scale factor is zero here, but the determinant 1 * 4 - 2 * 2 is.
    EXPECT_EQ((LogicalTransform{1, 2, 2, 4, 5, 6}.inverse()), std::nullopt);
}

TEST(Transform2DTest, VectorsIgnoreTheTranslation) {
    const auto t = LogicalTransform::translation(5, 5).then_scale(2, 2);
    EXPECT_EQ(t.transform_vector({1, 1}), (LogicalVector{2, 2}));
    // The point moves to (6, 6) before it is doubled; the vector above is just doubled.
    EXPECT_EQ(t.transform_point({1, 1}), (LogicalPoint{12, 12}));
}

TEST(Transform2DTest, OuterRectangleOfATransformedRectangle) {
    const LogicalRect r{{0, 0}, {10, 20}};
    const auto mirrored = LogicalTransform::scale(-1, 1).then_translate({100, 0});
    // x from 0 to 10 maps to 100 down to 90, so the corners swap sides and the origin must be the
    // smaller, 90.
    EXPECT_EQ(mirrored.outer_transformed_rect(r), (LogicalRect{{90, 0}, {10, 20}}));
    const auto swap = LogicalTransform{0, 1, 1, 0, 0, 0}; // (x, y) -> (y, x)
    EXPECT_EQ(swap.outer_transformed_rect(r), (LogicalRect{{0, 0}, {20, 10}}));
}

TEST(Transform2DTest, PreTranslateMovesBeforeTheTransform) {
    const auto t = LogicalTransform::scale(2, 2).pre_translate({1, 0});
    // The shift comes before the scale: (0 + 1) * 2 = 2, not 1.
    EXPECT_EQ(t.transform_point({0, 0}), (LogicalPoint{2, 0}));
    EXPECT_TRUE(LogicalTransform::identity().is_identity());
    EXPECT_FALSE(t.is_identity());
}

} // namespace
} // namespace korva
