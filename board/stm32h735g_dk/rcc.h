// Register addresses and bits of the reset and clock controller, the power controller and the
// flash interface, as far as the board uses them.
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>

namespace korva::stm32h735g_dk::rcc {

inline constexpr std::uint32_t BASE = 0x5802'4400;
inline constexpr std::uint32_t CR = BASE + 0x00;
inline constexpr std::uint32_t CFGR = BASE + 0x10;
inline constexpr std::uint32_t D1CFGR = BASE + 0x18;
inline constexpr std::uint32_t D2CFGR = BASE + 0x1C;
inline constexpr std::uint32_t D3CFGR = BASE + 0x20;
inline constexpr std::uint32_t PLLCKSELR = BASE + 0x28;
inline constexpr std::uint32_t PLLCFGR = BASE + 0x2C;
inline constexpr std::uint32_t PLL1DIVR = BASE + 0x30;
inline constexpr std::uint32_t PLL1FRACR = BASE + 0x34;
inline constexpr std::uint32_t PLL2DIVR = BASE + 0x38;
inline constexpr std::uint32_t PLL2FRACR = BASE + 0x3C;
inline constexpr std::uint32_t PLL3DIVR = BASE + 0x40;
inline constexpr std::uint32_t PLL3FRACR = BASE + 0x44;
inline constexpr std::uint32_t D1CCIPR = BASE + 0x4C;
inline constexpr std::uint32_t D3CCIPR = BASE + 0x58;
inline constexpr std::uint32_t AHB3RSTR = BASE + 0x7C;
inline constexpr std::uint32_t APB3RSTR = BASE + 0x8C;
inline constexpr std::uint32_t APB4RSTR = BASE + 0x9C;
inline constexpr std::uint32_t AHB3ENR = BASE + 0xD4;
inline constexpr std::uint32_t AHB4ENR = BASE + 0xE0;
inline constexpr std::uint32_t APB3ENR = BASE + 0xE4;
inline constexpr std::uint32_t APB1LENR = BASE + 0xE8;
inline constexpr std::uint32_t APB4ENR = BASE + 0xF4;

// CR
inline constexpr std::uint32_t CSION = bit(7);
inline constexpr std::uint32_t HSEON = bit(16);
inline constexpr std::uint32_t HSERDY = bit(17);
inline constexpr std::uint32_t HSEBYP = bit(18);
inline constexpr std::uint32_t PLL1ON = bit(24);
inline constexpr std::uint32_t PLL1RDY = bit(25);
inline constexpr std::uint32_t PLL2ON = bit(26);
inline constexpr std::uint32_t PLL2RDY = bit(27);
inline constexpr std::uint32_t PLL3ON = bit(28);
inline constexpr std::uint32_t PLL3RDY = bit(29);

// CFGR: system clock switch and its status.
inline constexpr std::uint32_t SW_MASK = 0x7;
inline constexpr std::uint32_t SW_PLL1 = 0x3;
inline constexpr std::uint32_t SWS_MASK = 0x7 << 3;
inline constexpr std::uint32_t SWS_PLL1 = 0x3 << 3;

// AHB3ENR / AHB3RSTR
inline constexpr std::uint32_t FMCEN = bit(12);
inline constexpr std::uint32_t OSPI1EN = bit(14);
inline constexpr std::uint32_t OSPI2EN = bit(19);
inline constexpr std::uint32_t IOMNGREN = bit(21);
// APB3ENR / APB3RSTR
inline constexpr std::uint32_t LTDCEN = bit(3);
// APB1LENR
inline constexpr std::uint32_t TIM2EN = bit(0);
// APB4ENR / APB4RSTR
inline constexpr std::uint32_t SYSCFGEN = bit(1);
inline constexpr std::uint32_t I2C4EN = bit(7);

// D1CCIPR: the OctoSPI kernel clock.
inline constexpr std::uint32_t OCTOSPISEL_MASK = 0x3 << 4;
inline constexpr std::uint32_t OCTOSPISEL_PLL2_R = 0x2 << 4;
// D3CCIPR: the I2C4 kernel clock (0 = APB4 clock).
inline constexpr std::uint32_t I2C4SEL_MASK = 0x3 << 8;

// Turns a peripheral's clock on and reads the register back, so that the peripheral is
// clocked before the first access to it.
inline void enable_clock(Mmio& mmio, std::uint32_t enable_register, std::uint32_t bits) {
    mmio.set_bits(enable_register, bits);
    (void)mmio.read(enable_register);
}

// Holds a peripheral in reset for a moment and releases it.
inline void pulse_reset(Mmio& mmio, std::uint32_t reset_register, std::uint32_t bits) {
    mmio.set_bits(reset_register, bits);
    mmio.clear_bits(reset_register, bits);
}

} // namespace korva::stm32h735g_dk::rcc

namespace korva::stm32h735g_dk::pwr {

inline constexpr std::uint32_t BASE = 0x5802'4800;
inline constexpr std::uint32_t CSR1 = BASE + 0x04;
inline constexpr std::uint32_t CR3 = BASE + 0x0C;
inline constexpr std::uint32_t D3CR = BASE + 0x18;

inline constexpr std::uint32_t ACTVOSRDY = bit(13); // CSR1
inline constexpr std::uint32_t BYPASS = bit(0);     // CR3
inline constexpr std::uint32_t LDOEN = bit(1);
inline constexpr std::uint32_t SMPSEN = bit(2);
inline constexpr std::uint32_t SUPPLY_MASK = 0x3F;   // CR3 bits 5:0, locked by their first write
inline constexpr std::uint32_t VOS_MASK = 0x3 << 14; // D3CR
inline constexpr std::uint32_t VOS0 = 0x0 << 14;
inline constexpr std::uint32_t VOSRDY = bit(13);

} // namespace korva::stm32h735g_dk::pwr

namespace korva::stm32h735g_dk::flash {

inline constexpr std::uint32_t ACR = 0x5200'2000;
// Two wait states and the matching programming delay, for a 200 MHz AXI clock.
inline constexpr std::uint32_t ACR_200_MHZ = 0x22;
inline constexpr std::uint32_t ACR_MASK = 0x3F;

} // namespace korva::stm32h735g_dk::flash

namespace korva::stm32h735g_dk::fmc {

inline constexpr std::uint32_t BCR1 = 0x5200'4000;
// Bank 1 disabled. The bank is on after reset, and speculative reads into its window would
// stall the bus matrix (and with it the display controller) on a board where it holds nothing.
inline constexpr std::uint32_t BCR1_BANK_DISABLED = 0x0000'30D2;

} // namespace korva::stm32h735g_dk::fmc
