// Where the discovery board reports a fatal error: its debug channel, which a debugger reads
// after the halt.
#include "board/cortex_m7/halt.h"
#include "board/stm32h735g_dk/firmware/memory_blocks.h"

namespace korva::cortex_m7 {

void report_fatal_error(std::string_view message) {
    stm32h735g_dk::DEBUG_CHANNEL.write(message);
}

} // namespace korva::cortex_m7
