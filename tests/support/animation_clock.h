// Drives the process-wide animation clock in tests. The clock never goes back, so every clock
// starts at an origin of its own beyond the ticks that earlier tests used; tests speak in
// milliseconds since that origin.
#pragma once

#include "core/animations/animation_driver.h"

namespace korva::testing {

class AnimationClock {
public:
    AnimationClock()
        : origin_(animation_driver().global_instant.get_untracked() + 1000) {
        at(0);
    }

    void at(Instant ms) const { animation_driver().update_animations(origin_ + ms); }
    Instant instant(Instant ms) const { return origin_ + ms; }

private:
    Instant origin_;
};

} // namespace korva::testing
