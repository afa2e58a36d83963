// The firmware's entry, which the reset handler calls once the C++ environment is set up. Each
// Cortex-M7 firmware (the discovery board's, the emulated board's) defines it.
#pragma once

namespace korva::cortex_m7 {

[[noreturn]] void firmware_entry();

} // namespace korva::cortex_m7
