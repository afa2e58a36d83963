/*
 * Checks the board's clock set-up at three levels: the frequencies worked out from a plan, the
 * register codes for its dividers, and the sequence of writes that puts it into effect. The first
 * two are plain calculations. The last runs on fake registers that keep both the final values and
 * the order of writes, since a right value written too late would still be wrong. The death tests
 * cover the states in which the set-up must stop.
 */
#include "board/stm32h735g_dk/clocks.h"
#include "board/stm32h735g_dk/rcc.h"
#include "support/fake_board_peripherals.h"

#include <gtest/gtest.h>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeRegisters;

TEST(ClockPlan, GivesTheBoardsFrequencies) {
    const ClockFrequencies clocks = clock_frequencies(BOARD_CLOCK_PLAN);
    EXPECT_EQ(clocks.system_hz, 400'000'000u);
    EXPECT_EQ(clocks.ahb_hz, 200'000'000u);
    EXPECT_EQ(clocks.apb_hz, 100'000'000u);
    EXPECT_EQ(clocks.timer_hz, 200'000'000u); // twice the divided APB1 clock
    EXPECT_EQ(clocks.pll2.p_hz, 80'000'000u);
    EXPECT_EQ(clocks.pll2.q_hz, 200'000'000u);
    EXPECT_EQ(clocks.pll2.r_hz, 200'000'000u);
    EXPECT_EQ(clocks.pll3.p_hz, 400'000'000u);
    EXPECT_EQ(clocks.pll3.q_hz, 400'000'000u);
    EXPECT_EQ(clocks.pll3.r_hz, 9'638'554u); // 800 MHz / 83, truncated: the pixel clock
}

TEST(ClockPlan, TimersRunAtTheBusClockWhenTheBusIsNotDivided) {
    ClockPlan plan = BOARD_CLOCK_PLAN;
    // A divided APB gives its timers twice its own clock, an undivided one its clock as it is.
    // With a divider of 1 both are 200 MHz.
    plan.apb_divider = 1;
    const ClockFrequencies clocks = clock_frequencies(plan);
    EXPECT_EQ(clocks.timer_hz, clocks.apb_hz);
}

TEST(ClockRegisters, DividerRegistersHoldEachDividerMinusOne) {
    struct Case {
        PllDividers pll;
        std::uint32_t expected;
    };
    // For pll2, 0x0101'084F holds n = 80 as 0x4F in the low nine bits, p = 5 as 4 from bit 9, q =
    // 2 as 1 from bit 16 and r = 2 as 1 from bit 24. The divider m belongs to PLLCKSELR and has no
    // part in the value.
    const Case cases[] = {
        {BOARD_CLOCK_PLAN.pll1, 0x0103'029F},
        {BOARD_CLOCK_PLAN.pll2, 0x0101'084F},
        {BOARD_CLOCK_PLAN.pll3, 0x5201'029F},
        {{.m = 1, .n = 1, .p = 1, .q = 1, .r = 1}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pll_divider_register(c.pll), c.expected) << std::hex << c.expected;
    }
}

TEST(ClockRegisters, PrescalerCodes) {
    struct Case {
        std::uint32_t divider;
        std::uint32_t ahb;
        std::uint32_t apb;
    };
    // The top bit of a code turns division on, and the bits below hold the power of two less one:
    // dividing by 16 gives 3, so 0xB for AHB and 0x7 for APB.
    const Case cases[] = {{1, 0x0, 0x0}, {2, 0x8, 0x4}, {4, 0x9, 0x5}, {16, 0xB, 0x7}};
    for (const Case& c : cases) {
        EXPECT_EQ(ahb_prescaler_code(c.divider), c.ahb) << "divider " << c.divider;
        EXPECT_EQ(apb_prescaler_code(c.divider), c.apb) << "divider " << c.divider;
    }
    // The AHB prescaler has no code for 32: 64 and above are one code lower than the pattern.
    EXPECT_EQ(ahb_prescaler_code(64), 0xCu);
    EXPECT_EQ(ahb_prescaler_code(512), 0xFu);
}

class ConfigureClocksTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::model_core_and_clocks(regs); }
    FakeRegisters regs;
};

TEST_F(ConfigureClocksTest, ProgramsThePlanAndSwitchesToPll1) {
    const ClockFrequencies clocks = configure_power_and_clocks(regs);
    EXPECT_EQ(clocks.system_hz, 400'000'000u);
    // The 2 at the end selects the external oscillator, and each 5 is the m of one PLL: 25 MHz / 5
    // gives the 5 MHz reference.
    EXPECT_EQ(regs.values[rcc::PLLCKSELR], 0x0050'5052u);
    EXPECT_EQ(regs.values[rcc::PLL1DIVR], 0x0103'029Fu);
    EXPECT_EQ(regs.values[rcc::PLL2DIVR], 0x0101'084Fu);
    EXPECT_EQ(regs.values[rcc::PLL3DIVR], 0x5201'029Fu);
    EXPECT_EQ(regs.values[rcc::PLLCFGR] & 0xFFF, 0x888u); // 4 to 8 MHz references, wide VCOs
    // Built from the codes for dividing by two, 0x8 for AHB and 0x4 for APB. This register holds
    // one of each, D2CFGR two APB codes and D3CFGR one.
    EXPECT_EQ(regs.values[rcc::D1CFGR], 0x48u);
    EXPECT_EQ(regs.values[rcc::D2CFGR], 0x440u);
    EXPECT_EQ(regs.values[rcc::D3CFGR], 0x40u);
    EXPECT_EQ(regs.values[flash::ACR] & flash::ACR_MASK, 0x22u);
    EXPECT_EQ(regs.values[rcc::CFGR] & rcc::SW_MASK, rcc::SW_PLL1);
    EXPECT_EQ(regs.values[rcc::D1CCIPR] & rcc::OCTOSPISEL_MASK, rcc::OCTOSPISEL_PLL2_R);
    EXPECT_EQ(regs.values[pwr::CR3] & pwr::SUPPLY_MASK, pwr::SMPSEN);
    EXPECT_EQ(regs.writes_to(pwr::CR3).size(), 1u); // the locking write happens once
    EXPECT_EQ(regs.values[fmc::BCR1], fmc::BCR1_BANK_DISABLED);
}

TEST_F(ConfigureClocksTest, RaisesVoltageAndWaitStatesBeforeTheSwitch) {
    configure_power_and_clocks(regs);
    // Gives the position of the first write to a register. One that was never written gets the
    // length of the list, which lies past every real position and so fails the comparisons below.
    const auto index_of = [&](std::uint32_t address) {
        return regs.first_write_between(address, address + 1).value_or(regs.writes.size());
    };
    const std::size_t system_switch = index_of(rcc::CFGR);
    // Without this check a missing switch would also get the list's length, and the three
    // comparisons would pass without proving anything.
    ASSERT_LT(system_switch, regs.writes.size());
    // The core voltage and the flash wait states have to suit 400 MHz before the core runs at it;
    // otherwise it could misread its own instructions from flash.
    EXPECT_LT(index_of(pwr::D3CR), system_switch);
    EXPECT_LT(index_of(flash::ACR), system_switch);
    EXPECT_LT(index_of(rcc::PLL1DIVR), system_switch);
}

TEST_F(ConfigureClocksTest, LeavesASupplyThatIsAlreadyDirectSmpsAlone) {
    regs.values[pwr::CR3] = pwr::SMPSEN;
    configure_power_and_clocks(regs);
    EXPECT_TRUE(regs.writes_to(pwr::CR3).empty());
}

using ConfigureClocksDeathTest = ConfigureClocksTest;

TEST_F(ConfigureClocksDeathTest, ALockedLdoSupplyIsFatal) {
    regs.values[pwr::CR3] = pwr::LDOEN;
    EXPECT_DEATH(configure_power_and_clocks(regs), "assertion failed: supply == pwr::SMPSEN");
}

TEST_F(ConfigureClocksDeathTest, AnOctoSpiClockOtherThan200MHzIsFatal) {
    ClockPlan plan = BOARD_CLOCK_PLAN;
    // The PLL runs at 400 MHz before its output dividers, so r = 3 gives about 133 MHz in place of
    // 200.
    plan.pll2.r = 3;
    EXPECT_DEATH(configure_power_and_clocks(regs, plan),
                 "assertion failed: clocks.pll2.r_hz == 200'000'000");
}

TEST_F(ConfigureClocksDeathTest, APllThatNeverLocksIsFatal) {
    // Replaces the hook for this register with one that adds only the oscillator's ready bit. The
    // wait for the oscillator can then end, and the one that runs out is the wait for a PLL.
    regs.read_hooks[rcc::CR] = [](std::uint32_t v) { return v | rcc::HSERDY; };
    EXPECT_DEATH(configure_power_and_clocks(regs),
                 "called `Result::unwrap\\(\\)` on an `Err` value");
}

} // namespace
} // namespace korva::stm32h735g_dk
