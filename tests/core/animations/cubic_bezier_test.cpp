#include "core/animations/cubic_bezier.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

constexpr float tolerance = 0.01f;

CubicBezierSegment easing_segment(float x1, float y1, float x2, float y2) {
    return CubicBezierSegment{{0, 0}, {x1, y1}, {x2, y2}, {1, 1}};
}

TEST(CubicBezierSegmentTest, RunsFromTheFirstToTheLastPoint) {
    const CubicBezierSegment segment{{1, 2}, {3, -1}, {4, 5}, {6, 7}};
    EXPECT_FLOAT_EQ(segment.x(0), 1);
    EXPECT_FLOAT_EQ(segment.y(0), 2);
    EXPECT_FLOAT_EQ(segment.x(1), 6);
    EXPECT_FLOAT_EQ(segment.y(1), 7);
    // The slope leaves towards the first control point and arrives from the second.
    EXPECT_FLOAT_EQ(segment.dx(0), 3 * (3 - 1));
    EXPECT_FLOAT_EQ(segment.dx(1), 3 * (6 - 4));
}

TEST(CubicBezierSegmentTest, SlopeMatchesTheChangeOfX) {
    const CubicBezierSegment segment = easing_segment(0.3f, 0.9f, 0.8f, -0.2f);
    for (float s = 0.1f; s < 1.0f; s += 0.2f) {
        const float h = 1e-3f;
        const float change = (segment.x(s + h) - segment.x(s - h)) / (2 * h);
        EXPECT_NEAR(segment.dx(s), change, 1e-2f) << s;
    }
}

TEST(CubicBezierSegmentTest, XOutsideTheSegmentGivesTheNearerEnd) {
    const CubicBezierSegment segment = easing_segment(0.42f, 0, 0.58f, 1);
    EXPECT_EQ(segment.solve_t_for_x(-0.5f, 0, 1, tolerance), 0.0f);
    EXPECT_EQ(segment.solve_t_for_x(0.0f, 0, 1, tolerance), 0.0f);
    EXPECT_EQ(segment.solve_t_for_x(1.0f, 0, 1, tolerance), 1.0f);
    EXPECT_EQ(segment.solve_t_for_x(2.0f, 0, 1, tolerance), 1.0f);
}

struct Solve {
    CubicBezierSegment segment;
    float x;
};

// Newton's method for smooth curves; bisection where the slope at the first guess is flat (x^3
// near 0) or falls (a curve that overshoots in x).
const Solve solves[] = {
    {easing_segment(0.42f, 0, 0.58f, 1), 0.3f}, {easing_segment(0.25f, 0.1f, 0.25f, 1), 0.7f},
    {easing_segment(0.42f, 0, 1, 1), 0.95f},    {easing_segment(0, 0, 0, 1), 1e-4f},
    {easing_segment(0, 0, 0, 1), 0.6f},         {easing_segment(0.9f, 0, -0.6f, 1), 0.2f},
};

TEST(CubicBezierSegmentTest, SolvesForXWithinTheTolerance) {
    for (const Solve& solve : solves) {
        SCOPED_TRACE(::testing::Message()
                     << "ctrl1.x " << solve.segment.ctrl1.x << ", x " << solve.x);
        const float s = solve.segment.solve_t_for_x(solve.x, 0, 1, tolerance);
        EXPECT_GE(s, 0.0f);
        EXPECT_LE(s, 1.0f);
        EXPECT_NEAR(solve.segment.x(s), solve.x, 2 * tolerance);
    }
}

TEST(CubicBezierSegmentTest, NotANumberGivesTheStartOfTheRange) {
    const CubicBezierSegment segment = easing_segment(0.42f, 0, 0.58f, 1);
    EXPECT_EQ(segment.solve_t_for_x(std::numeric_limits<float>::quiet_NaN(), 0, 1, tolerance),
              0.0f);
}

TEST(CubicBezierSegmentTest, BisectionEndsWhereTheFloatsRunOut) {
    // So steep around s = 0.5 that neighbouring floats lie further apart in x than the
    // tolerance: the interval shrinks to two neighbours and cannot get closer.
    const CubicBezierSegment cliff{{0, 0}, {-1e8f, 0}, {1e8f, 1}, {1, 1}};
    const float s = cliff.solve_t_for_x(0.1f, 0, 1, tolerance);
    EXPECT_NEAR(s, 0.5f, 1e-6f);
}

} // namespace
} // namespace korva
