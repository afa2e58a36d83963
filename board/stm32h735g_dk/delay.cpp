#include "board/stm32h735g_dk/delay.h"

#include "board/cortex_m7/core_peripherals.h"

namespace korva::stm32h735g_dk {

Delay::Delay(Mmio& mmio, std::uint32_t processor_hz)
    : mmio_(mmio) {
    mmio_.write(cortex_m7::systick::CSR, 0);
    mmio_.write(cortex_m7::systick::RVR, processor_hz / 1000 - 1);
    mmio_.write(cortex_m7::systick::CVR, 0);
    mmio_.write(cortex_m7::systick::CSR,
                cortex_m7::systick::ENABLE | cortex_m7::systick::CLKSOURCE_PROCESSOR);
}

void Delay::delay_ms(std::uint32_t milliseconds) {
    // Reading the control register clears the wrap flag, so each wrap is counted once.
    (void)mmio_.read(cortex_m7::systick::CSR);
    for (std::uint32_t elapsed = 0; elapsed < milliseconds;) {
        if ((mmio_.read(cortex_m7::systick::CSR) & cortex_m7::systick::COUNTFLAG) != 0) {
            ++elapsed;
        }
    }
}

} // namespace korva::stm32h735g_dk
