// Where the emulated board reports a fatal error: the host's console, as a debug record, and
// the run ends with status 1, as the simulator's does.
#include "board/cortex_m7/halt.h"
#include "board/mps2_an500/semihosting.h"

namespace korva::cortex_m7 {

void report_fatal_error(std::string_view message) {
    mps2_an500::semihosting::write_console(message);
    mps2_an500::semihosting::write_console("\n");
    mps2_an500::semihosting::exit(1);
}

} // namespace korva::cortex_m7
