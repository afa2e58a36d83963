/*
 * Checks the functions that map the elapsed share of an animation, 0 to 1, to the share of the
 * change to show. Results may leave that range on the way, as the elastic curves do, but must
 * begin at 0 and end at 1. Cubic Beziers are solved approximately, so they get wider tolerances,
 * and springs are refused.
 */
#include "core/animations/easing_curve.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using Tag = EasingCurve::Tag;

// The curves that need nothing but the time; Beziers carry control points and are built
// separately.
constexpr Tag curves_of_t[] = {Tag::Linear,           Tag::EaseInElastic, Tag::EaseOutElastic,
                               Tag::EaseInOutElastic, Tag::EaseInBounce,  Tag::EaseOutBounce,
                               Tag::EaseInOutBounce};

TEST(EasingCurveTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Tag tag : curves_of_t) {
        SCOPED_TRACE(static_cast<int>(tag));
        EXPECT_FLOAT_EQ(easing_curve(EasingCurve::of(tag), 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(easing_curve(EasingCurve::of(tag), 1.0f), 1.0f);
    }
    const EasingCurve ease = EasingCurve::cubic_bezier(0.25f, 0.1f, 0.25f, 1.0f);
    EXPECT_FLOAT_EQ(easing_curve(ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(easing_curve(ease, 1.0f), 1.0f);
}

struct Sample {
    Tag tag;
    float t;
    float expected;
};

// Values worked out by hand from the curves' definitions, at points where they come out exact:
// the elastic sines are taken at multiples of pi/6, the bounce parabolas at one point of each.
constexpr Sample samples[] = {
    {Tag::Linear, 0.3f, 0.3f},
    {Tag::EaseInElastic, 0.5f, -0.015625f},
    {Tag::EaseOutElastic, 0.5f, 1.015625f},
    {Tag::EaseInOutElastic, 0.5f, 0.5f},
    {Tag::EaseOutBounce, 0.2f, 0.3025f},
    {Tag::EaseOutBounce, 0.5f, 0.765625f},
    {Tag::EaseOutBounce, 0.85f, 0.94515625f},
    {Tag::EaseOutBounce, 0.95f, 0.98453125f},
    {Tag::EaseInBounce, 0.5f, 0.234375f},
    {Tag::EaseInOutBounce, 0.25f, 0.1171875f},
    {Tag::EaseInOutBounce, 0.75f, 0.8828125f},
};

// The samples check one another. EaseOutBounce at 0.5 is 0.765625, so EaseInBounce there is 1 -
// 0.765625 = 0.234375, and EaseInOutBounce at 0.25 is half of that, 0.1171875.
TEST(EasingCurveTest, CurvesTakeTheirDefiningValues) {
    for (const Sample& sample : samples) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(sample.tag) << " at " << sample.t);
        EXPECT_NEAR(easing_curve(EasingCurve::of(sample.tag), sample.t), sample.expected, 1e-5f);
    }
}

TEST(EasingCurveTest, BouncePiecesMeetAtTheirJoints) {
    for (const float joint : {4.0f / 11.0f, 8.0f / 11.0f, 10.0f / 11.0f}) {
        SCOPED_TRACE(joint);
        // The curve is steepest just before the first joint, with a slope of 5.5, so a gap of 1e-4
        // accounts for about 5.5e-4. A real break between two pieces would exceed 2e-3.
        EXPECT_NEAR(ease_out_bounce_curve(joint - 1e-4f), ease_out_bounce_curve(joint), 2e-3f);
        EXPECT_NEAR(ease_out_bounce_curve(joint), 1.0f, 1e-5f) << "each bounce lands on the target";
    }
}

TEST(EasingCurveTest, InOutCurvesArePointSymmetric) {
    for (const Tag tag : {Tag::EaseInOutElastic, Tag::EaseInOutBounce}) {
        // Half the range is enough, since every pass also reads the mirrored point 1 - t.
        for (float t = 0.05f; t < 0.5f; t += 0.05f) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(tag) << " at " << t);
            const EasingCurve curve = EasingCurve::of(tag);
            EXPECT_NEAR(easing_curve(curve, t) + easing_curve(curve, 1.0f - t), 1.0f, 1e-5f);
        }
    }
}

TEST(EasingCurveTest, SymmetricCubicBezierIsHalfwayAtHalfTime) {
    const EasingCurve ease_in_out = EasingCurve::cubic_bezier(0.42f, 0.0f, 0.58f, 1.0f);
    // By symmetry the curve's parameter 0.5 has x = 0.5 and y = 0.5, so this point allows a tight
    // comparison. The others are subject to the solver's tolerance.
    EXPECT_FLOAT_EQ(easing_curve(ease_in_out, 0.5f), 0.5f);
    for (float t = 0.1f; t < 0.5f; t += 0.1f) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(easing_curve(ease_in_out, t) + easing_curve(ease_in_out, 1.0f - t), 1.0f,
                    0.01f);
        EXPECT_LT(easing_curve(ease_in_out, t), t) << "it starts slowly";
    }
}

TEST(EasingCurveTest, CubicBezierFollowsTheCurveWithinTheTolerance) {
    // The CSS "ease" curve, half-way in time.
    const EasingCurve ease = EasingCurve::cubic_bezier(0.25f, 0.1f, 0.25f, 1.0f);
    EXPECT_NEAR(easing_curve(ease, 0.5f), 0.8024034f, 0.01f);
    float previous = 0.0f;
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
        const float eased = easing_curve(ease, t);
        // Equal neighbours are allowed, but a solver that jumped between solutions would make the
        // curve step back.
        EXPECT_GE(eased, previous) << t;
        previous = eased;
    }
}

// With both control points outside, the time itself is returned, which is why exact equality
// holds. With one inside, the curve is still solved and the result differs from t.
TEST(EasingCurveTest, CubicBezierWithBothXOutsideTheUnitRangeIsLinear) {
    const EasingCurve outside = EasingCurve::cubic_bezier(1.5f, 0.0f, 1.5f, 1.0f);
    const EasingCurve one_inside = EasingCurve::cubic_bezier(0.5f, 0.0f, 1.5f, 1.0f);
    for (const float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(easing_curve(outside, t), t);
        EXPECT_NE(easing_curve(one_inside, t), t) << "one x inside the range is enough";
    }
}

// Asking for a spring's value here ends the program instead of giving a wrong number.
TEST(EasingCurveDeathTest, ASpringIsNotACurveOfTime) {
    EXPECT_DEATH((void)easing_curve(EasingCurve::spring(0.3f), 0.5f),
                 "^Springs are handled separately\n$");
}

} // namespace
} // namespace korva
