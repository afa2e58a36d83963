/*
 * Checks the damped spring behind the spring easings. SpringRegime::make picks a regime from the
 * damping ratio, and evaluate gives position and velocity at a time in seconds. compute_spring
 * derives such a spring from an animation's duration and bounce, or returns nothing, and
 * spring_settle_within builds the spring that takes over when a duration ends. Positions are
 * relative to the target: -1 is the start of the way and 0 is rest.
 */
#include "core/animations/spring.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace korva {
namespace {

using Kind = SpringRegime::Kind;

constexpr float two_pi = 2 * std::numbers::pi_v<float>;

struct Regime {
    float zeta;
    Kind kind;
};

constexpr Regime regimes[] = {
    {1.0f, Kind::CriticallyDamped}, {1.0009f, Kind::CriticallyDamped}, {0.998f, Kind::Underdamped},
    {0.3f, Kind::Underdamped},      {0.0f, Kind::Underdamped},         {1.5f, Kind::Overdamped},
};

TEST(SpringRegimeTest, DampingRatioChoosesTheRegime) {
    for (const Regime& regime : regimes) {
        SCOPED_TRACE(regime.zeta);
        EXPECT_EQ(SpringRegime::make(-1, 0, two_pi, regime.zeta).kind, regime.kind);
    }
}

TEST(SpringRegimeTest, StartsWithTheGivenPositionAndVelocity) {
    for (const Regime& regime : regimes) {
        SCOPED_TRACE(regime.zeta);
        const SpringState start = SpringRegime::make(-1, 2.5f, two_pi, regime.zeta).evaluate(0);
        EXPECT_FLOAT_EQ(start.position, -1);
        EXPECT_NEAR(start.velocity, 2.5f, 1e-5f);
    }
}

// The closed forms solve x'' + 2 zeta omega x' + omega^2 x = 0, and the velocity is the
// derivative of the position: both checked with central differences.
TEST(SpringRegimeTest, FollowsTheDampedOscillatorEquation) {
    const float omega = two_pi / 0.75f;
    // Half the width of the difference. A larger step would blur the curve, a much smaller one
    // would drown the difference in float rounding. It is also below the earliest time checked, so
    // no spring is evaluated before 0.
    const float h = 1e-3f;
    for (const Regime& regime : regimes) {
        const SpringRegime spring = SpringRegime::make(-1, 1.5f, omega, regime.zeta);
        for (const float t : {0.05f, 0.2f, 0.4f}) {
            SCOPED_TRACE(::testing::Message() << "zeta " << regime.zeta << " at " << t);
            const SpringState before = spring.evaluate(t - h);
            const SpringState now = spring.evaluate(t);
            const SpringState after = spring.evaluate(t + h);
            EXPECT_NEAR(now.velocity, (after.position - before.position) / (2 * h), 0.02f);
            const float acceleration = (after.velocity - before.velocity) / (2 * h);
            const float residual = acceleration + 2 * regime.zeta * omega * now.velocity +
                                   omega * omega * now.position;
            // Dividing by omega squared brings the residual back to the scale of a position, so
            // the tolerance does not depend on the frequency.
            EXPECT_NEAR(residual / (omega * omega), 0.0f, 2e-3f);
        }
    }
}

TEST(SpringRegimeTest, ADampedSpringComesToRest) {
    // The undamped ratio 0 is left out because it swings forever. The slowest decay here is that
    // of 0.3, with exponent 0.3 * 2 pi * 10, about 19, so ten seconds are ample for the
    // tolerances.
    for (const float zeta : {0.3f, 1.0f, 1.5f}) {
        const SpringState late = SpringRegime::make(-1, 0, two_pi, zeta).evaluate(10);
        EXPECT_NEAR(late.position, 0, 1e-3f) << zeta;
        EXPECT_NEAR(late.velocity, 0, 1e-2f) << zeta;
    }
}

// A duration of 500 ms is 0.5 s, so omega is 2 pi / 0.5, and a bounce of 0.25 gives the damping
// ratio 1 - 0.25 = 0.75. The velocity of 3 arrives unscaled, so a caller has to divide by the
// distance first.
TEST(ComputeSpringTest, FrequencyFromTheDurationDampingFromTheBounce) {
    PropertyAnimation details;
    details.duration = 500;
    details.easing = EasingCurve::spring(0.25f);
    const std::optional<SpringRegime> spring = compute_spring(details, 3.0f);
    ASSERT_TRUE(spring);
    EXPECT_FLOAT_EQ(spring->omega, two_pi / 0.5f);
    EXPECT_FLOAT_EQ(spring->zeta, 0.75f);
    EXPECT_EQ(spring->kind, Kind::Underdamped);
    EXPECT_FLOAT_EQ(spring->evaluate(0).position, -1);
    EXPECT_NEAR(spring->evaluate(0).velocity, 3.0f, 1e-5f);
}

TEST(ComputeSpringTest, NoSpringBelowOneMillisecond) {
    PropertyAnimation details;
    // The duration is left at its default, which the first check shows to be too short for a
    // spring.
    details.easing = EasingCurve::spring(0);
    EXPECT_FALSE(compute_spring(details, 0));
    details.duration = -5;
    EXPECT_FALSE(compute_spring(details, 0));
    details.duration = 1;
    EXPECT_TRUE(compute_spring(details, 0));
}

TEST(ComputeSpringTest, NoSpringWhoseMotionIsNotFinite) {
    PropertyAnimation details;
    details.duration = 500;
    // A bounce of 2 leaves no damped frequency, beyond it the frequency is imaginary; a damping
    // ratio that is not a number has no regime at all.
    for (const float bounce : {2.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // The damping ratios are 1 - 2 = -1 and 1 - 3 = -2, so the 1 - zeta^2 under the root of
        // the damped frequency is 0 and -3.
        details.easing = EasingCurve::spring(bounce);
        EXPECT_FALSE(compute_spring(details, 0)) << bounce;
    }
    details.easing = EasingCurve::spring(0);
    // The easing is fine here; an infinite start velocity alone is enough to refuse the spring.
    EXPECT_FALSE(compute_spring(details, std::numeric_limits<float>::infinity()));
    details.easing = EasingCurve::spring(1.5f);
    EXPECT_TRUE(compute_spring(details, 0)) << "a spring that swings up first is still a spring";
}

// The damping ratio before the duration ends and the one expected for the spring that continues.
struct Settle {
    float zeta;
    float settled_zeta;
};

constexpr Settle settles[] = {
    {0.05f, 0.13f}, // an oscillation that barely decays is damped more
    {0.5f, 0.5f},   // one that decays fast enough keeps its damping
    {1.0f, 1.0f},
    {2.0f, 1.0f}, // a crawling overdamped spring becomes critical
};

TEST(SpringSettleWithinTest, ContinuesFromTheStateAtTheEndOfTheDuration) {
    const float omega = two_pi / 0.3f;
    for (const Settle& settle : settles) {
        SCOPED_TRACE(settle.zeta);
        const SpringRegime spring = SpringRegime::make(-1, 0, omega, settle.zeta);
        // The duration is given in milliseconds, while evaluate takes seconds, so 300 here matches
        // 0.3 below. The new spring counts its time from the handover: its state at 0 must equal
        // the old state at 0.3 s, or the value would visibly jump.
        const SpringRegime settled = spring_settle_within(spring, 300, omega);
        EXPECT_FLOAT_EQ(settled.zeta, settle.settled_zeta);
        EXPECT_FLOAT_EQ(settled.omega, omega);
        const SpringState end = spring.evaluate(0.3f);
        EXPECT_FLOAT_EQ(settled.evaluate(0).position, end.position);
        EXPECT_NEAR(settled.evaluate(0).velocity, end.velocity, 1e-4f);
    }
}

} // namespace
} // namespace korva
