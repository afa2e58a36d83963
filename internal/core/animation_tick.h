// The animation tick: the time the animation clock shows in this pass of the event loop. The
// animation driver installs the source that reads its clock with dependency tracking, so that a
// binding asking for the time is re-evaluated at the next tick. Without a driver the tick is 0.
#pragma once

#include "core/instant.h"

namespace korva {

using AnimationTickSource = Instant (*)();

Instant current_tick();

// Installs the source and returns the previous one. Passing nullptr restores the default.
AnimationTickSource set_animation_tick_source(AnimationTickSource source);

} // namespace korva
