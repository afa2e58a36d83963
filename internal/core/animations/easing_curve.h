// Easing curves: how the progress of an animation, 0 to 1 in time, maps onto the progress of
// its value. A curve is a tag and four floats of payload, so that generated code can write one
// as a constant: the cubic Bézier uses all four (x1, y1, x2, y2), the spring the first (its
// bounce), every other curve none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korva {

struct EasingCurve {
    enum class Tag : std::uint32_t {
        Linear = 0,
        CubicBezier = 1,
        EaseInElastic = 2,
        EaseOutElastic = 3,
        EaseInOutElastic = 4,
        EaseInBounce = 5,
        EaseOutBounce = 6,
        EaseInOutBounce = 7,
        Spring = 8,
    };

    Tag tag = Tag::Linear;
    std::array<float, 4> payload{};

    static constexpr EasingCurve linear() { return EasingCurve{}; }
    static constexpr EasingCurve cubic_bezier(float x1, float y1, float x2, float y2) {
        return EasingCurve{Tag::CubicBezier, {x1, y1, x2, y2}};
    }
    static constexpr EasingCurve spring(float bounce) {
        return EasingCurve{Tag::Spring, {bounce, 0, 0, 0}};
    }
    // One of the curves without payload.
    static constexpr EasingCurve of(Tag tag) { return EasingCurve{tag, {}}; }

    constexpr float bounce() const { return payload[0]; }

    friend constexpr bool operator==(const EasingCurve&, const EasingCurve&) = default;
};

static_assert(offsetof(EasingCurve, tag) == 0);
static_assert(offsetof(EasingCurve, payload) == 4);
static_assert(sizeof(EasingCurve) == 20);

// The eased progress at t in [0, 1]. Springs are not curves of t alone (they carry their own
// velocity from one phase to the next); passing one is fatal.
//
// Linear, the cubic Bézier and the bounces are plain arithmetic and give the same bits on
// every build. The elastic curves use exp2 and sin, whose last bit differs between the C
// libraries of the host and the target.
float easing_curve(const EasingCurve& curve, float t);

// The bounce at the end of a movement; the other two bounces are built from it.
float ease_out_bounce_curve(float t);

} // namespace korva
