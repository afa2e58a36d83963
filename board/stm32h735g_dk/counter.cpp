#include "board/stm32h735g_dk/counter.h"

#include "board/stm32h735g_dk/rcc.h"
#include "core/base/fatal.h"

namespace korva::stm32h735g_dk {

void start_counter(Mmio& mmio, std::uint32_t timer_hz, std::uint32_t rate_hz) {
    // The prescaler is 16 bits wide and must divide exactly, or the clock would drift.
    KORVA_ASSERT(timer_hz % rate_hz == 0 && counter_prescaler(timer_hz, rate_hz) <= 0xFFFF);
    rcc::enable_clock(mmio, rcc::APB1LENR, rcc::TIM2EN);
    mmio.write(tim::CR1, 0);
    mmio.write(tim::PSC, counter_prescaler(timer_hz, rate_hz));
    mmio.write(tim::ARR, 0xFFFF'FFFF);
    // The prescaler is buffered: an update event loads it now and restarts the count at 0.
    mmio.write(tim::EGR, tim::EGR_UG);
    mmio.write(tim::SR, 0);
    mmio.write(tim::CR1, tim::CR1_CEN);
}

} // namespace korva::stm32h735g_dk
