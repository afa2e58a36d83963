// TIM2 as the board's clock: a free-running 32-bit up-counter at 10 kHz.
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>

namespace korva::stm32h735g_dk {

inline constexpr std::uint32_t TIM2 = 0x4000'0000;

namespace tim {
inline constexpr std::uint32_t CR1 = TIM2 + 0x00;
inline constexpr std::uint32_t SR = TIM2 + 0x10;
inline constexpr std::uint32_t EGR = TIM2 + 0x14;
inline constexpr std::uint32_t CNT = TIM2 + 0x24;
inline constexpr std::uint32_t PSC = TIM2 + 0x28;
inline constexpr std::uint32_t ARR = TIM2 + 0x2C;
inline constexpr std::uint32_t CR1_CEN = bit(0);
inline constexpr std::uint32_t EGR_UG = bit(0);
} // namespace tim

// The prescaler field that divides the timer clock down to the count rate.
constexpr std::uint32_t counter_prescaler(std::uint32_t timer_hz, std::uint32_t rate_hz) {
    return timer_hz / rate_hz - 1;
}

// Starts TIM2 counting from 0 at the rate, over the full 32 bits.
void start_counter(Mmio& mmio, std::uint32_t timer_hz, std::uint32_t rate_hz);
inline std::uint32_t read_counter(Mmio& mmio) {
    return mmio.read(tim::CNT);
}

} // namespace korva::stm32h735g_dk
