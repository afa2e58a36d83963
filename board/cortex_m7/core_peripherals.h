// Registers of the Cortex-M7 core: system control block, cache maintenance, system tick,
// cycle counter and the floating-point unit's access control.
#pragma once

#include "board/cortex_m7/mmio.h"

#include <cstdint>

namespace korva::cortex_m7::scb {

inline constexpr std::uint32_t CCR = 0xE000'ED14;
inline constexpr std::uint32_t SHCSR = 0xE000'ED24;
inline constexpr std::uint32_t CTR = 0xE000'ED7C;
inline constexpr std::uint32_t CCSIDR = 0xE000'ED80;
inline constexpr std::uint32_t CSSELR = 0xE000'ED84;
inline constexpr std::uint32_t CPACR = 0xE000'ED88;
inline constexpr std::uint32_t ICIALLU = 0xE000'EF50;
inline constexpr std::uint32_t DCISW = 0xE000'EF60;
inline constexpr std::uint32_t DCCMVAC = 0xE000'EF68;
inline constexpr std::uint32_t DCCSW = 0xE000'EF6C;

inline constexpr std::uint32_t CCR_DC = bit(16); // data cache enable
inline constexpr std::uint32_t CCR_IC = bit(17); // instruction cache enable
inline constexpr std::uint32_t SHCSR_USGFAULTENA = bit(18);
inline constexpr std::uint32_t CPACR_CP10_CP11_FULL = 0x00F0'0000;

} // namespace korva::cortex_m7::scb

namespace korva::cortex_m7::systick {

inline constexpr std::uint32_t CSR = 0xE000'E010;
inline constexpr std::uint32_t RVR = 0xE000'E014;
inline constexpr std::uint32_t CVR = 0xE000'E018;

inline constexpr std::uint32_t ENABLE = bit(0);
inline constexpr std::uint32_t CLKSOURCE_PROCESSOR = bit(2);
inline constexpr std::uint32_t COUNTFLAG = bit(16); // cleared by reading CSR

} // namespace korva::cortex_m7::systick

namespace korva::cortex_m7::dwt {

inline constexpr std::uint32_t DEMCR = 0xE000'EDFC;
inline constexpr std::uint32_t CTRL = 0xE000'1000;
inline constexpr std::uint32_t CYCCNT = 0xE000'1004;
inline constexpr std::uint32_t LAR = 0xE000'1FB0;

inline constexpr std::uint32_t DEMCR_TRCENA = bit(24);
inline constexpr std::uint32_t CTRL_CYCCNTENA = bit(0);
// Opens the software lock that some Cortex-M7 parts keep on the trace registers; harmless
// where there is none.
inline constexpr std::uint32_t LAR_KEY = 0xC5AC'CE55;

} // namespace korva::cortex_m7::dwt
