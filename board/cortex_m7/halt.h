// The end of a Cortex-M7 firmware after a fatal error: the message is reported once, the
// usage-fault handler is disabled, and a permanently undefined instruction escalates to the
// hard-fault handler, which spins until reset. A debugger attached afterwards finds the
// message where the firmware reported it and the processor in the hard-fault handler.
#pragma once

#include <string_view>

namespace korva::cortex_m7 {

[[noreturn]] void halt_with_report(std::string_view message);

// Routes the runtime's fatal errors to halt_with_report.
void install_fatal_handler();

// Where the message of a fatal error goes; each firmware defines it. The discovery board
// writes it to its debug channel; the emulated board writes it to the host and ends the run.
void report_fatal_error(std::string_view message);

} // namespace korva::cortex_m7
