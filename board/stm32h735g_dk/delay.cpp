#include "board/stm32h735g_dk/delay.h"

#include "board/stm32h735g_dk/core_peripherals.h"

namespace korva::stm32h735g_dk {

Delay::Delay(Mmio& mmio, std::uint32_t processor_hz)
    : mmio_(mmio) {
    mmio_.write(systick::CSR, 0);
    mmio_.write(systick::RVR, processor_hz / 1000 - 1);
    mmio_.write(systick::CVR, 0);
    mmio_.write(systick::CSR, systick::ENABLE | systick::CLKSOURCE_PROCESSOR);
}

void Delay::delay_ms(std::uint32_t milliseconds) {
    // Reading the control register clears the wrap flag, so each wrap is counted once.
    (void)mmio_.read(systick::CSR);
    for (std::uint32_t elapsed = 0; elapsed < milliseconds;) {
        if ((mmio_.read(systick::CSR) & systick::COUNTFLAG) != 0) {
            ++elapsed;
        }
    }
}

} // namespace korva::stm32h735g_dk
