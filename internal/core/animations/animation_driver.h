// The animation clock. One driver for the whole process holds the current animation tick in a
// property, so that an animated binding which reads the tick depends on it like on any other
// input: advancing the clock once per pass of the event loop marks every running animation
// dirty, and the next read of each computes its value for the new tick.
#pragma once

#include "core/animations/instant.h"
#include "core/properties/property.h"

namespace korva {

class AnimationDriver {
public:
    AnimationDriver() = default;
    AnimationDriver(const AnimationDriver&) = delete;
    AnimationDriver& operator=(const AnimationDriver&) = delete;

    // Moves the clock to new_tick, the platform time in milliseconds. A tick earlier than the
    // current one is fatal: animations would run backwards.
    void update_animations(Instant new_tick);

    // The current animation tick; 0 until the first update. The driver lives in its own heap
    // block and never moves, so this property stays at a fixed address.
    Property<Instant> global_instant{0};
};

// The driver, created on first use: the first read of the clock or the first update.
extern constinit AnimationDriver* CURRENT_ANIMATION_DRIVER;
AnimationDriver& animation_driver();

// The current animation tick, read with dependency tracking: a binding that asks for the time
// is evaluated again after the next tick.
Instant current_tick();

// The current animation tick without a dependency: for a value taken once, at a change, that a
// later tick must not make stale.
Instant current_tick_untracked();

} // namespace korva
