#include "core/geometry/trigonometry.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace korva {
namespace {

// The reference: the host library's double-precision function, rounded once to a float. Our
// functions round a value about 1e-15 from the true one, so they agree but where the true
// value lies that close to the midpoint of two floats, which no argument below hits.
struct Sweep {
    float first;
    float last;
    int steps;
};

constexpr Sweep SWEEPS[] = {
    {-0.01f, 0.01f, 20000},     // near zero, where the result is about the argument
    {-7.0f, 7.0f, 200000},      // two turns either way, every quadrant boundary
    {-2000.0f, 2000.0f, 20000}, // degrees turned into radians by mistake, and large angles
};

float sweep_point(const Sweep& sweep, int i) {
    return sweep.first +
           (sweep.last - sweep.first) * static_cast<float>(i) / static_cast<float>(sweep.steps);
}

TEST(TrigonometryTest, SineCosineAndTangentAreTheCorrectlyRoundedValues) {
    for (const Sweep& sweep : SWEEPS) {
        for (int i = 0; i <= sweep.steps; ++i) {
            const float x = sweep_point(sweep, i);
            const double wide = x;
            ASSERT_EQ(sin_f32(x), static_cast<float>(std::sin(wide))) << "sin " << x;
            ASSERT_EQ(cos_f32(x), static_cast<float>(std::cos(wide))) << "cos " << x;
            ASSERT_EQ(tan_f32(x), static_cast<float>(std::tan(wide))) << "tan " << x;
        }
    }
}

TEST(TrigonometryTest, ArcTangentIsTheCorrectlyRoundedValueInEveryQuadrant) {
    for (int i = -300; i <= 300; ++i) {
        for (int j = -300; j <= 300; ++j) {
            const float y = static_cast<float>(i) * 0.37f;
            const float x = static_cast<float>(j) * 0.53f;
            ASSERT_EQ(atan2_f32(y, x), static_cast<float>(std::atan2(static_cast<double>(y),
                                                                     static_cast<double>(x))))
                << "atan2 " << y << ", " << x;
        }
    }
}

TEST(TrigonometryTest, ExactValuesStayExact) {
    EXPECT_EQ(sin_f32(0.0f), 0.0f);
    EXPECT_TRUE(std::signbit(sin_f32(-0.0f)));
    EXPECT_EQ(cos_f32(0.0f), 1.0f);
    EXPECT_EQ(tan_f32(0.0f), 0.0f);
    EXPECT_EQ(sin_f32(std::numbers::pi_v<float> / 2), 1.0f);
    EXPECT_EQ(cos_f32(std::numbers::pi_v<float>), -1.0f);
    EXPECT_EQ(atan2_f32(1.0f, 1.0f), std::numbers::pi_v<float> / 4);
    EXPECT_EQ(atan2_f32(1.0f, 0.0f), std::numbers::pi_v<float> / 2);
}

struct Atan2Case {
    float y;
    float x;
    float expected;
};

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float PI = std::numbers::pi_v<float>;

// The C library's conventions for zeros and infinities.
constexpr Atan2Case ATAN2_EDGES[] = {
    {0.0f, 0.0f, 0.0f},        {-0.0f, 0.0f, -0.0f},  {0.0f, -0.0f, PI},  {-0.0f, -0.0f, -PI},
    {0.0f, -1.0f, PI},         {-0.0f, -1.0f, -PI},   {1.0f, INF, 0.0f},  {1.0f, -INF, PI},
    {INF, 1.0f, PI / 2},       {-INF, 1.0f, -PI / 2}, {INF, INF, PI / 4}, {INF, -INF, 3 * PI / 4},
    {-INF, -INF, -3 * PI / 4},
};

TEST(TrigonometryTest, ArcTangentFollowsTheLibrarysEdgeConventions) {
    for (const Atan2Case& c : ATAN2_EDGES) {
        const float result = atan2_f32(c.y, c.x);
        EXPECT_EQ(result, c.expected) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(result), std::signbit(c.expected)) << c.y << ", " << c.x;
        EXPECT_EQ(result, std::atan2(c.y, c.x)) << c.y << ", " << c.x;
    }
}

TEST(TrigonometryTest, InfinitiesAndNotANumberGiveNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float x : {INF, -INF, nan}) {
        EXPECT_TRUE(std::isnan(sin_f32(x))) << x;
        EXPECT_TRUE(std::isnan(cos_f32(x))) << x;
        EXPECT_TRUE(std::isnan(tan_f32(x))) << x;
    }
    EXPECT_TRUE(std::isnan(atan2_f32(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(atan2_f32(1.0f, nan)));
}

} // namespace
} // namespace korva
