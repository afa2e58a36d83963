// The firmware's entry until the panel's window runs on the board: bring the board up, then
// run the runtime's timers and log in the event loop, with a heartbeat line on the debug
// channel every ten seconds.
#include "board/cortex_m7/firmware_entry.h"
#include "board/stm32h735g_dk/firmware/init.h"
#include "core/base/fixed_text.h"
#include "core/platform/korva_context.h"
#include "core/platform/timer.h"

namespace korva::cortex_m7 {

void firmware_entry() {
    stm32h735g_dk::init();
    log_message("Korva: board up");
    std::uint32_t seconds = 0;
    Timer heartbeat;
    heartbeat.start(TimerMode::Repeated, Duration{10, 0}, [&seconds] {
        seconds += 10;
        FixedText<48> line;
        line.write("Korva: running for ", seconds, " s");
        log_message(line.view());
    });
    std::optional<KorvaContext> context = global_context();
    if (!context) [[unlikely]] {
        fatal("called `Option::unwrap()` on a `None` value");
    }
    static_cast<void>(context->run_event_loop().unwrap());
    fatal("The event loop ended");
}

} // namespace korva::cortex_m7
