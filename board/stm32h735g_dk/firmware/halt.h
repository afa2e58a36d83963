// The end of the firmware after a fatal error: the message goes to the debug channel once, the
// usage-fault handler is disabled, and a permanently undefined instruction escalates to the
// hard-fault handler, which spins until reset. A debugger attached afterwards finds the
// message in the channel and the processor in the hard-fault handler.
#pragma once

#include <string_view>

namespace korva::stm32h735g_dk {

[[noreturn]] void halt_with_report(std::string_view message);

// Routes the runtime's fatal errors to halt_with_report.
void install_fatal_handler();

} // namespace korva::stm32h735g_dk
