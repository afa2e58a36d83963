// The description of one animation, as generated code writes it: how long to wait, how long one
// iteration lasts, how often it repeats and in which direction, and along which curve.
#pragma once

#include "core/animations/easing_curve.h"

#include <cstddef>
#include <cstdint>

namespace korva {

enum class AnimationDirection : std::uint8_t {
    Normal = 0,
    Reverse = 1,
    // Every second iteration runs backwards, starting with the second.
    Alternate = 2,
    // Every second iteration runs backwards, starting with the first.
    AlternateReverse = 3,
};

struct PropertyAnimation {
    // Milliseconds before the first iteration starts.
    std::int32_t delay = 0;
    // Milliseconds of one iteration.
    std::int32_t duration = 0;
    // Negative repeats forever; 0 does not animate at all.
    float iteration_count = 1.0f;
    AnimationDirection direction = AnimationDirection::Normal;
    EasingCurve easing;
    // False sends the property straight to its target.
    bool enabled = true;

    friend constexpr bool operator==(const PropertyAnimation&, const PropertyAnimation&) = default;
};

static_assert(offsetof(PropertyAnimation, delay) == 0);
static_assert(offsetof(PropertyAnimation, duration) == 4);
static_assert(offsetof(PropertyAnimation, iteration_count) == 8);
static_assert(offsetof(PropertyAnimation, direction) == 12);
static_assert(offsetof(PropertyAnimation, easing) == 16);
static_assert(offsetof(PropertyAnimation, enabled) == 36);

} // namespace korva
