// The firmware's entry, which the reset handler calls once the C++ environment is set up.
#pragma once

namespace korva::stm32h735g_dk {

[[noreturn]] void firmware_entry();

} // namespace korva::stm32h735g_dk
