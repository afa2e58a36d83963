/*
 * Routes time requests through one swappable function pointer; a caller can undo its installation
 * by passing back the returned pointer.
 */
#include "core/animation_tick.h"

namespace korva {
namespace {

AnimationTickSource tick_source = nullptr;

} // namespace

Instant current_tick() {
    return tick_source != nullptr ? tick_source() : Instant{0};
}

AnimationTickSource set_animation_tick_source(AnimationTickSource source) {
    AnimationTickSource previous = tick_source;
    tick_source = source;
    return previous;
}

} // namespace korva
