#include "board/stm32h735g_dk/clocks.h"

#include "board/stm32h735g_dk/rcc.h"
#include "core/base/fatal.h"

namespace korva::stm32h735g_dk {
namespace {

// Ready flags of the clock tree come within microseconds; a missing one means broken hardware.
void expect_ready(Mmio& mmio, std::uint32_t address, std::uint32_t mask, std::uint32_t expected) {
    static_cast<void>(mmio.wait_for(address, mask, expected).unwrap());
}

// The board is wired for the direct SMPS supply. The first write to the supply bits locks them
// until power-on reset, and writing a setting with the LDO would collapse the core supply, so
// the bits are written only while they still hold their reset value; otherwise they must
// already say direct SMPS.
void configure_supply(Mmio& mmio) {
    constexpr std::uint32_t reset_value = pwr::SMPSEN | pwr::LDOEN;
    const std::uint32_t supply = mmio.read(pwr::CR3) & pwr::SUPPLY_MASK;
    if (supply == reset_value) {
        mmio.modify(pwr::CR3, pwr::SUPPLY_MASK, pwr::SMPSEN);
    } else {
        KORVA_ASSERT(supply == pwr::SMPSEN);
    }
    expect_ready(mmio, pwr::CSR1, pwr::ACTVOSRDY, pwr::ACTVOSRDY);
    // Voltage scale 0 before the clocks go up: 400 MHz sits at the very limit of scale 1.
    mmio.modify(pwr::D3CR, pwr::VOS_MASK, pwr::VOS0);
    expect_ready(mmio, pwr::D3CR, pwr::VOSRDY, pwr::VOSRDY);
}

void start_crystal(Mmio& mmio) {
    mmio.modify(rcc::CR, rcc::HSEBYP, rcc::HSEON);
    expect_ready(mmio, rcc::CR, rcc::HSERDY, rcc::HSERDY);
}

void start_plls(Mmio& mmio, const ClockPlan& plan) {
    constexpr std::uint32_t source_hse = 0x2;
    mmio.write(rcc::PLLCKSELR,
               source_hse | plan.pll1.m << 4 | plan.pll2.m << 12 | plan.pll3.m << 20);
    // Each PLL: integer mode, wide VCO, reference range 4 to 8 MHz (the 5 MHz reference).
    constexpr std::uint32_t range_4_to_8_mhz = 0x2 << 2;
    constexpr std::uint32_t per_pll = range_4_to_8_mhz;
    constexpr std::uint32_t outputs = bit(16)                        // PLL1 P: system clock
                                      | bit(19) | bit(20) | bit(21)  // PLL2 P, Q, R
                                      | bit(22) | bit(23) | bit(24); // PLL3 P, Q, R
    mmio.write(rcc::PLLCFGR, per_pll | per_pll << 4 | per_pll << 8 | outputs);
    mmio.write(rcc::PLL1DIVR, pll_divider_register(plan.pll1));
    mmio.write(rcc::PLL1FRACR, 0);
    mmio.write(rcc::PLL2DIVR, pll_divider_register(plan.pll2));
    mmio.write(rcc::PLL2FRACR, 0);
    mmio.write(rcc::PLL3DIVR, pll_divider_register(plan.pll3));
    mmio.write(rcc::PLL3FRACR, 0);
    mmio.set_bits(rcc::CR, rcc::PLL1ON | rcc::PLL2ON | rcc::PLL3ON);
    constexpr std::uint32_t all_ready = rcc::PLL1RDY | rcc::PLL2RDY | rcc::PLL3RDY;
    expect_ready(mmio, rcc::CR, all_ready, all_ready);
}

void switch_system_clock(Mmio& mmio, const ClockPlan& plan) {
    // Wait states first: the flash must keep up with the faster clock from the first cycle.
    mmio.modify(flash::ACR, flash::ACR_MASK, flash::ACR_200_MHZ);
    expect_ready(mmio, flash::ACR, flash::ACR_MASK, flash::ACR_200_MHZ);
    const std::uint32_t apb = apb_prescaler_code(plan.apb_divider);
    mmio.write(rcc::D1CFGR, apb << 4 | ahb_prescaler_code(plan.ahb_divider));
    mmio.write(rcc::D2CFGR, apb << 8 | apb << 4);
    mmio.write(rcc::D3CFGR, apb << 4);
    mmio.modify(rcc::CFGR, rcc::SW_MASK, rcc::SW_PLL1);
    expect_ready(mmio, rcc::CFGR, rcc::SWS_MASK, rcc::SWS_PLL1);
}

void disable_unused_memory_bank(Mmio& mmio) {
    rcc::enable_clock(mmio, rcc::AHB3ENR, rcc::FMCEN);
    mmio.write(fmc::BCR1, fmc::BCR1_BANK_DISABLED);
    mmio.clear_bits(rcc::AHB3ENR, rcc::FMCEN);
}

} // namespace

ClockFrequencies configure_power_and_clocks(Mmio& mmio, const ClockPlan& plan) {
    const ClockFrequencies clocks = clock_frequencies(plan);
    configure_supply(mmio);
    start_crystal(mmio);
    start_plls(mmio, plan);
    switch_system_clock(mmio, plan);
    mmio.modify(rcc::D1CCIPR, rcc::OCTOSPISEL_MASK, rcc::OCTOSPISEL_PLL2_R);
    mmio.clear_bits(rcc::D3CCIPR, rcc::I2C4SEL_MASK);
    disable_unused_memory_bank(mmio);
    // The external memories' timing is derived from this clock.
    KORVA_ASSERT(clocks.pll2.r_hz == 200'000'000);
    return clocks;
}

} // namespace korva::stm32h735g_dk
