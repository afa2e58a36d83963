#include "core/animations/cubic_bezier.h"

#include <cmath>
#include <limits>

namespace korva {
namespace {

float bernstein(float p0, float p1, float p2, float p3, float s) {
    const float r = 1.0f - s;
    return p0 * (r * r * r) + p1 * (3.0f * r * r * s) + p2 * (3.0f * r * s * s) + p3 * (s * s * s);
}

} // namespace

float CubicBezierSegment::x(float s) const {
    return bernstein(from.x, ctrl1.x, ctrl2.x, to.x, s);
}

float CubicBezierSegment::y(float s) const {
    return bernstein(from.y, ctrl1.y, ctrl2.y, to.y, s);
}

float CubicBezierSegment::dx(float s) const {
    const float r = 1.0f - s;
    return 3.0f * (r * r * (ctrl1.x - from.x) + 2.0f * r * s * (ctrl2.x - ctrl1.x) +
                   s * s * (to.x - ctrl2.x));
}

float CubicBezierSegment::solve_t_for_x(float target, float s0, float s1, float tolerance) const {
    const float x0 = x(s0);
    const float x1 = x(s1);
    if (target <= x0) {
        return s0;
    }
    if (target >= x1) {
        return s1;
    }

    // Newton's method converges in a few steps where the curve is not flat.
    float s = (target - x0) / (x1 - x0);
    bool flat = false;
    for (int step = 0; step < 8; ++step) {
        const float slope = dx(s);
        if (slope <= std::numeric_limits<float>::epsilon()) {
            flat = true;
            break;
        }
        const float delta = (x(s) - target) / slope;
        s -= delta;
        if (std::fabs(delta) <= tolerance) {
            break;
        }
    }
    if (!flat) {
        // A NaN fails both comparisons and becomes s0.
        return s >= s0 ? (s <= s1 ? s : s1) : s0;
    }

    if (s0 >= s1) {
        return 0.5f;
    }
    float lo = s0;
    float hi = s1;
    s = 0.5f;
    while (lo < hi) {
        const float xs = x(s);
        if (std::fabs(xs - target) < tolerance) {
            return s;
        }
        if (target > xs) {
            lo = s;
        } else {
            hi = s;
        }
        const float next = lo + (hi - lo) * 0.5f;
        // Where the curve is steeper than the tolerance over one step of float resolution the
        // interval cannot shrink any further: its ends are neighbouring floats.
        if (next == s) {
            return s;
        }
        s = next;
    }
    return s;
}

} // namespace korva
