/*
 * Checks the linear, radial and conic gradient brushes, each of which keeps its parameters and its
 * colour stops in one array. The parameters sit in front as stops with a transparent colour and
 * the number in the position field; stops() returns what follows them. Equality, with_alpha() and
 * the scaled accessors therefore have to treat the leading elements differently from the real
 * stops, and the tests look at both parts. The death tests cover arrays too short to hold their
 * parameters.
 */
#include "core/graphics/gradient.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

// As a centre coordinate, not-a-number stands for "use the default"; a negative radius does the
// same for the radius.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
const Color red = Color::from_rgb_u8(255, 0, 0);
const Color blue = Color::from_rgb_u8(0, 0, 255);
const GradientStop two_stops[] = {{red, 0}, {blue, 1}};

TEST(GradientTest, LinearKeepsTheAngleInFrontOfTheStops) {
    const LinearGradientBrush g(90, two_stops);
    // One element for the angle plus two stops.
    EXPECT_EQ(g.raw().len(), 3u);
    EXPECT_EQ(g.raw()[0], (GradientStop{Color{}, 90}));
    EXPECT_EQ(g.angle(), 90.0f);
    ASSERT_EQ(g.stops().size(), 2u);
    EXPECT_EQ(g.stops()[0], two_stops[0]);
    EXPECT_EQ(g.stops()[1], two_stops[1]);
}

TEST(GradientTest, LinearEqualityComparesWholeArrays) {
    EXPECT_EQ(LinearGradientBrush(90, two_stops), LinearGradientBrush(90, two_stops));
    EXPECT_NE(LinearGradientBrush(90, two_stops), LinearGradientBrush(45, two_stops));
    const GradientStop other[] = {{red, 0}, {blue, 0.5f}};
    EXPECT_NE(LinearGradientBrush(90, two_stops), LinearGradientBrush(90, other));
    EXPECT_NE(LinearGradientBrush(90, two_stops), LinearGradientBrush(90, {}));
}

TEST(GradientTest, RadialDefaultsToTheCentreAndHalfTheDiagonal) {
    const RadialGradientBrush g = RadialGradientBrush::circle(two_stops);
    // The default centre is half of each side: 100 / 2 = 50 and 50 / 2 = 25.
    EXPECT_EQ(g.center_or_default_scaled({100, 50}, ScaleFactor(1)), (PhysicalPoint{50, 25}));
    // The diagonal is √(100² + 50²) = √12500, and the radius is half of it.
    EXPECT_FLOAT_EQ(g.radius_or_default_scaled({100, 50}, ScaleFactor(1)).get(),
                    std::sqrt(12500.0f) / 2); // ≈ 55.9
    EXPECT_EQ(g.stops().size(), 2u);
}

TEST(GradientTest, RadialStoredParametersAreScaled) {
    // Each coordinate falls back on its own. With scale factor 2 the stored x 10 becomes 20 and
    // the radius 20 becomes 40, but the missing y is 50 / 2 = 25, which is not scaled since the
    // size is already physical.
    const RadialGradientBrush g(10, nan, 20, two_stops);
    EXPECT_EQ(g.center_or_default_scaled({100, 50}, ScaleFactor(2)), (PhysicalPoint{20, 25}));
    EXPECT_EQ(g.radius_or_default_scaled({100, 50}, ScaleFactor(2)), PhysicalLength(40));
}

TEST(GradientTest, RadialEqualityTreatsDefaultsAlike) {
    // Both radii are negative and so mean the default; their different values must not make the
    // brushes unequal.
    EXPECT_EQ(RadialGradientBrush(nan, nan, -1, two_stops),
              RadialGradientBrush(nan, nan, -7, two_stops));
    EXPECT_NE(RadialGradientBrush(nan, nan, -1, two_stops),
              RadialGradientBrush(nan, nan, 5, two_stops));
    EXPECT_NE(RadialGradientBrush(nan, 3, -1, two_stops),
              RadialGradientBrush(nan, nan, -1, two_stops));
    EXPECT_NE(RadialGradientBrush(nan, nan, -1, two_stops), RadialGradientBrush::circle({}));
}

TEST(GradientTest, ConicParameterUsesPlainFloatEquality) {
    // Not-a-number centres count as equal here, unlike the first parameter tested below.
    EXPECT_EQ(ConicGradientBrush(1, nan, nan, two_stops),
              ConicGradientBrush(1, nan, nan, two_stops));
    // Not-a-number in the parameter never equals, not even itself.
    EXPECT_NE(ConicGradientBrush(nan, 1, 2, two_stops), ConicGradientBrush(nan, 1, 2, two_stops));
    EXPECT_NE(ConicGradientBrush(1, 1, 2, two_stops), ConicGradientBrush(1, 1, 3, two_stops));
    // The x coordinate is missing, so it is 10 / 2 = 5; the stored y is 4 × 2 = 8.
    EXPECT_EQ(
        ConicGradientBrush(0, nan, 4, two_stops).center_or_default_scaled({10, 10}, ScaleFactor(2)),
        (PhysicalPoint{5, 8}));
}

TEST(GradientTest, WithAlphaKeepsTheParametersTransparent) {
    const RadialGradientBrush g = RadialGradientBrush(1, 2, 3, two_stops).with_alpha(0.5f);
    ASSERT_EQ(g.raw().len(), 5u);
    // The first three elements hold centre x, centre y and radius. Fading must leave their colour
    // at the default, since they are numbers and not visible stops.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.raw()[i].color, Color{});
    }
    EXPECT_EQ(g.stops()[0], (GradientStop{red.with_alpha(0.5f), 0}));
    EXPECT_EQ(g.stops()[1], (GradientStop{blue.with_alpha(0.5f), 1}));
    EXPECT_EQ(g.center_or_default_scaled({}, ScaleFactor(1)), (PhysicalPoint{1, 2}));
}

TEST(GradientDeathTest, ArraysShorterThanTheirParametersAreFatal) {
    EXPECT_DEATH((void)LinearGradientBrush().angle(),
                 "^index out of bounds: the len is 0 but the index is 0\n$");
    // from_raw() takes the array as it is, so it can be given two elements where a radial gradient
    // needs three for its parameters alone.
    const auto short_radial = RadialGradientBrush::from_raw({{Color{}, 1}, {Color{}, 2}});
    EXPECT_DEATH((void)short_radial.stops(),
                 "^range start index 3 out of range for slice of length 2\n$");
    // Even comparing an object with itself reads the parameters, so the missing radius at index 2
    // is fatal.
    EXPECT_DEATH((void)(short_radial == short_radial),
                 "^index out of bounds: the len is 2 but the index is 2\n$");
}

} // namespace
} // namespace korva
