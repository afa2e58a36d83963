// The spring of the Spring easing: a damped harmonic oscillator in closed form. Its position is
// measured relative to the target, in units of the whole movement, so a spring starts at -1
// and comes to rest at 0; time is in seconds.
//
// Every result depends on exp, sin, cos and sqrt, whose last bit differs between the C
// libraries of the host and the target.
#pragma once

#include "core/animations/property_animation.h"

#include <cstdint>
#include <optional>

namespace korva {

struct SpringState {
    float position = 0;
    float velocity = 0;
};

struct SpringRegime {
    enum class Kind : std::uint8_t {
        CriticallyDamped,
        Underdamped,
        Overdamped,
    };

    // The regime follows from the damping ratio: within 0.001 of 1 critical, below it
    // underdamped (it oscillates), above it overdamped.
    static SpringRegime make(float initial_position, float initial_velocity, float omega,
                             float zeta);

    SpringState evaluate(float seconds) const;

    Kind kind = Kind::CriticallyDamped;
    // Angular frequency and damping ratio.
    float omega = 0;
    float zeta = 1;
    float initial_position = 0;
    // Critically damped: initial_velocity + omega * initial_position. Underdamped: the damped
    // frequency. Overdamped: the faster decay rate r1.
    float a = 0;
    // Underdamped: the coefficient of the sine. Overdamped: the slower decay rate r2.
    float b = 0;
    // Overdamped: the weight c1 of the r1 term.
    float c = 0;
};

// The spring of the Spring easing for an animation of details, starting at -1 with the given
// velocity (in movements per second). None for an animation shorter than 1 ms, whose frequency
// would not be finite, and none for a bounce of 2 or more, a bounce that is not a number or an
// infinite velocity, which leave no finite motion.
std::optional<SpringRegime> compute_spring(const PropertyAnimation& details,
                                           float initial_velocity);

// A spring that continues where spring is after duration_ms, damped enough to come to rest
// soon: at least 0.13 for an oscillating spring, critical damping otherwise.
SpringRegime spring_settle_within(const SpringRegime& spring, std::int32_t duration_ms,
                                  float omega);

} // namespace korva
