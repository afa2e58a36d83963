// init: the board's start, called once by the entry before anything touches the runtime. It
// hands the heap block to the allocator, brings up the hardware and installs the board's
// platform; any failure is fatal.
#pragma once

namespace korva::stm32h735g_dk {

void init();

} // namespace korva::stm32h735g_dk
