// The discovery board's drivers are written against the Cortex-M7's register seam
// (board/cortex_m7/mmio.h): the real registers on the target, a fake register block in tests.
// These declarations name it in the board's namespace.
#pragma once

#include "board/cortex_m7/mmio.h"

namespace korva::stm32h735g_dk {

using cortex_m7::bit;
using cortex_m7::DirectMmio;
using cortex_m7::Mmio;

} // namespace korva::stm32h735g_dk
