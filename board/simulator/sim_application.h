// The application the simulator runs: the same entry as the firmware's, which calls the board's
// `init` and never returns.
#pragma once

#include <string_view>

namespace korva::sim {

[[noreturn]] void run_application();

// The application's name for the simulator's window title, such as "Korva printer panel".
std::string_view application_title();

} // namespace korva::sim
