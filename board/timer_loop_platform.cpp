/*
 * Runs a board without a display by repeating timer and animation updates without pause.
 */
#include "board/timer_loop_platform.h"

#include "core/platform/korva_context.h"

namespace korva {

void TimerLoopPlatform::run_pass() {
    update_timers_and_animations();
}

Result<Ok, PlatformError> TimerLoopPlatform::run_event_loop() {
    for (;;) {
        run_pass();
    }
}

} // namespace korva
