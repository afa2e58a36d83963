// TimerLoopPlatform: a board's platform without a display: the 10 kHz clock, the debug
// channel, and an event loop that only advances animations, fires timers and runs change
// handlers. It is what the firmware runs until the window-drawing event loop replaces it;
// creating a window adapter is unsupported.
#pragma once

#include "board/board_hardware.h"
#include "board/tick_clock.h"
#include "core/platform/platform.h"

#include <string_view>

namespace korva {

class TimerLoopPlatform {
public:
    explicit TimerLoopPlatform(BoardHardware& hardware)
        : hardware_(hardware) {}
    TimerLoopPlatform(const TimerLoopPlatform&) = delete;
    TimerLoopPlatform& operator=(const TimerLoopPlatform&) = delete;

    WindowAdapterResult create_window_adapter() { return Err(PlatformError::unsupported()); }
    // Never returns: the loop runs until reset.
    Result<Ok, PlatformError> run_event_loop();
    Duration duration_since_start() {
        return clock_.duration_since_start(hardware_.counter_ticks());
    }
    void debug_log(std::string_view text) { hardware_.write_debug_record(text); }

    // One pass of the loop.
    void run_pass();

private:
    BoardHardware& hardware_;
    TickClock clock_;
};

} // namespace korva
