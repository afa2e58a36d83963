// A blocking delay on the system tick: the tick counts down from the processor clock and
// flags each millisecond.
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>

namespace korva::stm32h735g_dk {

class Delay {
public:
    // Starts the system tick at one wrap per millisecond of the processor clock.
    Delay(Mmio& mmio, std::uint32_t processor_hz);

    void delay_ms(std::uint32_t milliseconds);

private:
    Mmio& mmio_;
};

} // namespace korva::stm32h735g_dk
