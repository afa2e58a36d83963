// TickClock: the board's monotonic clock over the free-running 32-bit counter at 10 kHz. The
// counter wraps after 2^32 ticks (about 4.97 days); a clock that went back at that point would
// be the runtime's fatal "not monotonic" error and halt a panel left on. TickClock keeps the
// count in 64 bits, adding one full turn whenever a reading is below the one before, which is
// sound as long as the counter is read at least once per turn (the event loop reads it on
// every pass).
#pragma once

#include "board/board_hardware.h"
#include "core/platform/duration.h"

#include <cstdint>

namespace korva {

// The time since start for a tick count: whole seconds, and the milliseconds of the rest as
// nanoseconds (the sub-millisecond part is dropped, so the clock has millisecond resolution).
constexpr Duration duration_from_ticks(std::uint64_t ticks) {
    constexpr std::uint64_t ticks_per_millisecond = COUNTER_TICKS_PER_SECOND / 1000;
    return Duration{ticks / COUNTER_TICKS_PER_SECOND,
                    static_cast<std::uint32_t>(ticks / ticks_per_millisecond % 1000) * 1'000'000u};
}

class TickClock {
public:
    // The 64-bit count for this reading of the 32-bit counter.
    std::uint64_t extend(std::uint32_t counter) {
        if (counter < last_counter_) {
            turns_ += std::uint64_t{1} << 32;
        }
        last_counter_ = counter;
        return turns_ | counter;
    }

    Duration duration_since_start(std::uint32_t counter) {
        return duration_from_ticks(extend(counter));
    }

private:
    std::uint64_t turns_ = 0; // whole turns of the counter, in ticks
    std::uint32_t last_counter_ = 0;
};

} // namespace korva
