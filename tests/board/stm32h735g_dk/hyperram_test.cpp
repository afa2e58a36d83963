#include "board/stm32h735g_dk/hyperram.h"
#include "board/stm32h735g_dk/octospi.h"
#include "support/fake_registers.h"

#include <gtest/gtest.h>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeRegisters;

TEST(HyperRamRegisters, AtThe200MHzKernelClock) {
    const HyperRamRegisters r = hyperram_registers(200'000'000, HyperRamConfig{});
    EXPECT_EQ(r.dcr1, 0x0417'0300u); // HyperBus memory, 16 MiB, chip select high 4 cycles
    EXPECT_EQ(r.dcr2, 2u);           // 66.7 MHz: the most that stays at or below 80 MHz
    EXPECT_EQ(r.dcr3, 0x0017'0000u); // chip select released at the 8 MiB die boundary
    // 4 us of the 66.7 MHz clock: the longest a transaction may hold chip select low.
    EXPECT_EQ(r.dcr4, 266u);
    EXPECT_EQ(r.hlcr, 0x0004'0601u); // recovery 4 cycles, latency 6 cycles, fixed latency
}

TEST(HyperRamRegisters, RefreshFollowsTheClock) {
    EXPECT_EQ(hyperram_registers(200'000'000, {.frequency_hz = 100'000'000}).dcr4, 400u);
    EXPECT_EQ(hyperram_registers(160'000'000, {.frequency_hz = 80'000'000}).dcr4, 320u);
}

TEST(EnableHyperRam, EndsMemoryMappedWithTheHyperBusCommand) {
    FakeRegisters regs;
    const std::uint32_t window = enable_hyperram(regs, 200'000'000);
    EXPECT_EQ(window, 0x7000'0000u);
    EXPECT_EQ(regs.values[OCTOSPI2 + octospi::CCR], 0x2C00'3C00u);
    EXPECT_EQ(regs.values[OCTOSPI2 + octospi::WCCR], 0x2C00'3C00u);
    EXPECT_EQ(regs.values[OCTOSPI2 + octospi::AR], 0u);
    const std::uint32_t cr = regs.values[OCTOSPI2 + octospi::CR];
    EXPECT_EQ(cr & octospi::CR_FMODE_MASK, octospi::CR_FMODE_MEMORY_MAPPED);
    EXPECT_EQ(cr & octospi::CR_EN, octospi::CR_EN);
    // The mapping is switched on last.
    EXPECT_EQ(regs.writes.back().address, OCTOSPI2 + octospi::CR);
}

} // namespace
} // namespace korva::stm32h735g_dk
