// The application the simulator runs: the same entry as the firmware's, which calls the board's
// `init` and never returns.
#pragma once

namespace korva::sim {

[[noreturn]] void run_application();

} // namespace korva::sim
