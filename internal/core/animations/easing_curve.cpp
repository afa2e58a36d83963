/*
 * Maps time progress to value progress by switching on the curve's tag; only the Bézier reads the
 * payload. Elastic curves multiply an exponential by a sine, and the bounces rescale or mirror one
 * piecewise parabola. No state is kept between calls.
 */
#include "core/animations/easing_curve.h"

#include "core/animations/cubic_bezier.h"
#include "core/base/fatal.h"
#include "core/geometry/trigonometry.h"

#include <cmath>
#include <numbers>

namespace korva {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

bool in_unit_range(float value) {
    return value >= 0.0f && value <= 1.0f;
}

float cubic_bezier(float x1, float y1, float x2, float y2, float t) {
    // With both control points outside the unit range the curve may run backwards in time;
    // such a curve animates linearly.
    if (!in_unit_range(x1) && !in_unit_range(x2)) {
        return t;
    }
    const CubicBezierSegment segment{{0, 0}, {x1, y1}, {x2, y2}, {1, 1}};
    // Time is the curve's x, so the parameter where x equals t is found first, and y is evaluated
    // there.
    const float s = segment.solve_t_for_x(t, 0.0f, 1.0f, 0.01f);
    const float r = 1.0f - s;
    return 3.0f * y1 * s * r * r + 3.0f * y2 * s * s * r + s * s * s;
}

float ease_in_elastic(float t) {
    constexpr float c4 = 2.0f * pi / 3.0f;
    // The formula misses 0 slightly at the start, giving about -0.0005, so the ends are returned
    // exactly.
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    return -std::exp2(10.0f * t - 10.0f) * sin_f32((10.0f * t - 10.75f) * c4);
}

float ease_out_elastic(float t) {
    constexpr float c4 = 2.0f * pi / 3.0f;
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    return std::exp2(-10.0f * t) * sin_f32((10.0f * t - 0.75f) * c4) + 1.0f;
}

float ease_in_out_elastic(float t) {
    constexpr float c5 = 2.0f * pi / 4.5f;
    if (t == 0.0f || t == 1.0f) {
        return t;
    }
    const float a = sin_f32((20.0f * t - 11.125f) * c5);
    // The halves meet at 0.5: there the sine is -1 and both exponentials are 1, so each gives 0.5.
    if (t < 0.5f) {
        return -0.5f * std::exp2(20.0f * t - 10.0f) * a;
    }
    return 0.5f * std::exp2(-20.0f * t + 10.0f) * a + 1.0f;
}

float ease_in_bounce(float t) {
    // Mirrored in both time and value, so the small bounces come first.
    return 1.0f - ease_out_bounce_curve(1.0f - t);
}

float ease_in_out_bounce(float t) {
    if (t < 0.5f) {
        return (1.0f - ease_out_bounce_curve(1.0f - 2.0f * t)) * 0.5f;
    }
    return (1.0f + ease_out_bounce_curve(2.0f * t - 1.0f)) * 0.5f;
}

} // namespace

// Four parabolas of equal steepness join at value 1: at t = 4/11 the first gives 7.5625 * 16/121 =
// 1 and the second 0.25 + 0.75. The dips between them shrink, reaching 0.75, 0.9375 and 0.984375.
float ease_out_bounce_curve(float t) {
    constexpr float n = 7.5625f;
    if (t < 4.0f / 11.0f) {
        return n * t * t;
    }
    if (t < 8.0f / 11.0f) {
        const float u = t - 6.0f / 11.0f;
        return n * u * u + 0.75f;
    }
    if (t < 10.0f / 11.0f) {
        const float u = t - 9.0f / 11.0f;
        return n * u * u + 0.9375f;
    }
    const float u = t - 21.0f / 22.0f;
    return n * u * u + 0.984375f;
}

float easing_curve(const EasingCurve& curve, float t) {
    const auto& p = curve.payload;
    switch (curve.tag) {
    case EasingCurve::Tag::Linear:
        return t;
    case EasingCurve::Tag::CubicBezier:
        return cubic_bezier(p[0], p[1], p[2], p[3], t);
    case EasingCurve::Tag::EaseInElastic:
        return ease_in_elastic(t);
    case EasingCurve::Tag::EaseOutElastic:
        return ease_out_elastic(t);
    case EasingCurve::Tag::EaseInOutElastic:
        return ease_in_out_elastic(t);
    case EasingCurve::Tag::EaseInBounce:
        return ease_in_bounce(t);
    case EasingCurve::Tag::EaseOutBounce:
        return ease_out_bounce_curve(t);
    case EasingCurve::Tag::EaseInOutBounce:
        return ease_in_out_bounce(t);
    case EasingCurve::Tag::Spring:
        fatal("Springs are handled separately");
    }
    // A tag outside the enumerators matches no case and animates linearly.
    return t;
}

} // namespace korva
