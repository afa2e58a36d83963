/*
 * Checks the free-running tick counter and the millisecond delay on fake registers, where time
 * passes only as a test sets a count or a read hook raises a flag. The counter tests cover the
 * divider and the start sequence, the delay test how many timer wraps are waited for.
 */
#include "board/cortex_m7/core_peripherals.h"
#include "board/stm32h735g_dk/counter.h"
#include "board/stm32h735g_dk/delay.h"
#include "support/fake_board_peripherals.h"

#include <gtest/gtest.h>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeRegisters;

TEST(Counter, RunsAt10kHzFromTheTimerClock) {
    // The timer divides by the register value plus one: 200 MHz / 10 kHz = 20000, so 19999 is
    // written.
    EXPECT_EQ(counter_prescaler(200'000'000, 10'000), 19'999u);
    EXPECT_EQ(counter_prescaler(100'000'000, 10'000), 9'999u);
    FakeRegisters regs;
    start_counter(regs, 200'000'000, 10'000);
    EXPECT_EQ(regs.values[tim::PSC], 19'999u);
    EXPECT_EQ(regs.values[tim::ARR], 0xFFFF'FFFFu);
    // The update event loads the prescaler, which otherwise takes effect only at the next
    // overflow; the counter is enabled after it.
    EXPECT_EQ(regs.writes_to(tim::EGR), (std::vector<std::uint32_t>{tim::EGR_UG}));
    EXPECT_EQ(regs.writes.back(), (FakeRegisters::Write{tim::CR1, tim::CR1_CEN}));
    regs.values[tim::CNT] = 12'345;
    EXPECT_EQ(read_counter(regs), 12'345u);
}

TEST(CounterDeathTest, ARateTheClockCannotDivideExactlyIsFatal) {
    FakeRegisters regs;
    // 200000001 leaves a remainder of 1 when divided by 10000.
    EXPECT_DEATH(start_counter(regs, 200'000'001, 10'000), "assertion failed");
}

TEST(Delay, CountsOneWrapOfTheTickPerMillisecond) {
    FakeRegisters regs;
    int reads = 0;
    // The tick wraps on every third read of its control register.
    regs.read_hooks[cortex_m7::systick::CSR] = [&reads](std::uint32_t v) {
        return ++reads % 3 == 0 ? v | cortex_m7::systick::COUNTFLAG : v;
    };
    Delay delay(regs, 400'000'000);
    EXPECT_EQ(regs.values[cortex_m7::systick::RVR], 399'999u);
    delay.delay_ms(40);
    // That makes 120 reads, and the 120th raises the flag for the fortieth time.
    EXPECT_EQ(reads, 1 + 40 * 3 - 1); // one read to clear the flag, then three per wrap
}

} // namespace
} // namespace korva::stm32h735g_dk
