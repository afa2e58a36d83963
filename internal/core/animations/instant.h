// Instant: a point on the platform's monotonic clock, in milliseconds since start. The animation
// clock, timers and state changes all speak in it.
#pragma once

#include <cstdint>

namespace korva {

using Instant = std::uint64_t;

} // namespace korva
