// Power and clocks: the supply configuration, voltage scaling, the external crystal, the three
// PLLs and the bus prescalers. The divider plan is fixed; the frequencies it gives are computed
// from it, so that a change to the plan shows in what the drivers are told.
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>

namespace korva::stm32h735g_dk {

inline constexpr std::uint32_t HSE_HZ = 25'000'000;

// One PLL: the reference divider M, the multiplier N and the three output dividers.
struct PllDividers {
    std::uint32_t m = 0;
    std::uint32_t n = 0;
    std::uint32_t p = 0;
    std::uint32_t q = 0;
    std::uint32_t r = 0;
};

struct PllOutputs {
    std::uint32_t p_hz = 0;
    std::uint32_t q_hz = 0;
    std::uint32_t r_hz = 0;
};

struct ClockPlan {
    PllDividers pll1; // P is the system clock
    PllDividers pll2; // R is the OctoSPI kernel clock
    PllDividers pll3; // R is the display's pixel clock
    // Bus prescalers as powers of two: AXI/AHB from the system clock, each APB from AHB.
    std::uint32_t ahb_divider = 2;
    std::uint32_t apb_divider = 2;
};

// The board's plan: every PLL runs from the 25 MHz crystal through a 5 MHz reference; the
// system clock is 400 MHz, AHB 200 MHz and every APB bus 100 MHz.
inline constexpr ClockPlan BOARD_CLOCK_PLAN{
    .pll1 = {.m = 5, .n = 160, .p = 2, .q = 4, .r = 2},
    .pll2 = {.m = 5, .n = 80, .p = 5, .q = 2, .r = 2},
    .pll3 = {.m = 5, .n = 160, .p = 2, .q = 2, .r = 83},
};

struct ClockFrequencies {
    std::uint32_t system_hz = 0;
    std::uint32_t ahb_hz = 0;
    std::uint32_t apb_hz = 0;   // every APB bus (APB1 to APB4)
    std::uint32_t timer_hz = 0; // the kernel clock of the APB1 timers (TIM2)
    PllOutputs pll2;
    PllOutputs pll3;
};

// Output frequencies, truncated to whole hertz: VCO = source / M × N, each output VCO / divider.
constexpr PllOutputs pll_outputs(std::uint32_t source_hz, const PllDividers& pll) {
    const std::uint64_t vco_times_m = std::uint64_t{source_hz} * pll.n;
    return PllOutputs{
        static_cast<std::uint32_t>(vco_times_m / (std::uint64_t{pll.m} * pll.p)),
        static_cast<std::uint32_t>(vco_times_m / (std::uint64_t{pll.m} * pll.q)),
        static_cast<std::uint32_t>(vco_times_m / (std::uint64_t{pll.m} * pll.r)),
    };
}

constexpr ClockFrequencies clock_frequencies(const ClockPlan& plan) {
    ClockFrequencies clocks;
    clocks.system_hz = pll_outputs(HSE_HZ, plan.pll1).p_hz;
    clocks.ahb_hz = clocks.system_hz / plan.ahb_divider;
    clocks.apb_hz = clocks.ahb_hz / plan.apb_divider;
    // The timers run at twice their bus clock whenever the bus is divided.
    clocks.timer_hz = plan.apb_divider == 1 ? clocks.apb_hz : 2 * clocks.apb_hz;
    clocks.pll2 = pll_outputs(HSE_HZ, plan.pll2);
    clocks.pll3 = pll_outputs(HSE_HZ, plan.pll3);
    return clocks;
}

// The PLLxDIVR register: each field holds its divider minus one.
constexpr std::uint32_t pll_divider_register(const PllDividers& pll) {
    return (pll.n - 1) | (pll.p - 1) << 9 | (pll.q - 1) << 16 | (pll.r - 1) << 24;
}

// The exponent of a power of two.
constexpr std::uint32_t exponent_of(std::uint32_t power_of_two) {
    std::uint32_t exponent = 0;
    while ((1u << exponent) < power_of_two) {
        ++exponent;
    }
    return exponent;
}
// The AHB prescaler field for dividing by divider (a power of two up to 512, but not 32, which
// the prescaler lacks): 0 for none, 8 for 2, one more for each further power of two.
constexpr std::uint32_t ahb_prescaler_code(std::uint32_t divider) {
    const std::uint32_t exponent = exponent_of(divider);
    if (exponent == 0) {
        return 0;
    }
    return exponent < 5 ? 7 + exponent : 6 + exponent;
}
// The APB prescaler field (1 to 16): 0 for none, otherwise 3 plus the exponent.
constexpr std::uint32_t apb_prescaler_code(std::uint32_t divider) {
    const std::uint32_t exponent = exponent_of(divider);
    return exponent == 0 ? 0 : 3 + exponent;
}

// Direct SMPS supply, voltage scale 0, the crystal, the PLLs, flash wait states, bus
// prescalers, then the switch of the system clock to PLL1. Returns the frequencies of the plan,
// after asserting that the OctoSPI kernel clock is exactly 200 MHz.
ClockFrequencies configure_power_and_clocks(Mmio& mmio, const ClockPlan& plan = BOARD_CLOCK_PLAN);

} // namespace korva::stm32h735g_dk
