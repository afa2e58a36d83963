/*
 * Builds the clock on first access and never deletes it. The two tick readers differ only in
 * whether the calling binding gets subscribed.
 */
#include "core/animations/animation_driver.h"

#include "core/base/fatal.h"

namespace korva {

constinit AnimationDriver* CURRENT_ANIMATION_DRIVER = nullptr;

AnimationDriver& animation_driver() {
    if (CURRENT_ANIMATION_DRIVER == nullptr) {
        CURRENT_ANIMATION_DRIVER = new AnimationDriver();
    }
    return *CURRENT_ANIMATION_DRIVER;
}

void AnimationDriver::update_animations(Instant new_tick) {
    const Instant tick = global_instant.get_untracked();
    if (new_tick < tick) [[unlikely]] {
        fatal("The platform's clock is not monotonic!");
    }
    // A second update within the same millisecond skips the set, so bindings on the tick stay
    // clean.
    if (new_tick != tick) {
        global_instant.set(new_tick);
    }
}

Instant current_tick() {
    return animation_driver().global_instant.get();
}

Instant current_tick_untracked() {
    return animation_driver().global_instant.get_untracked();
}

} // namespace korva
