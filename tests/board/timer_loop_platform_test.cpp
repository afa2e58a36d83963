/*
 * Runs the board's platform on a fake whose counter is a plain variable, so time moves only when a
 * test writes to it. Ten counter ticks make a millisecond. Once installed, the platform is reached
 * through the global context, and a pass of its loop compares that clock with the running timers.
 */
#include "board/install_backend.h"
#include "board/timer_loop_platform.h"
#include "core/platform/korva_context.h"
#include "core/platform/timer.h"
#include "support/fake_board_hardware.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

using test_support::FakeBoardHardware;

TEST(TimerLoopPlatform, ClockComesFromTheCounterInWholeMilliseconds) {
    FakeBoardHardware hardware;
    TimerLoopPlatform platform(hardware);
    hardware.counter = 12'345;
    // 12,345 ticks are 1,234.5 ms; the half millisecond is dropped, which leaves 1 s and
    // 234,000,000 ns.
    EXPECT_EQ(platform.duration_since_start(), (Duration{1, 234'000'000}));
    // Across the counter's wrap the clock keeps going forward.
    hardware.counter = 0xFFFF'FFFF;
    const Duration before_wrap = platform.duration_since_start();
    // Eleven ticks after the last reading. The full counter stood at half a millisecond, so this
    // is enough to reach a new whole one, as the strict comparison needs.
    hardware.counter = 10;
    EXPECT_GT(platform.duration_since_start(), before_wrap);
}

TEST(TimerLoopPlatform, CannotMakeAWindow) {
    FakeBoardHardware hardware;
    TimerLoopPlatform platform(hardware);
    WindowAdapterResult adapter = platform.create_window_adapter();
    ASSERT_TRUE(adapter.is_err());
    EXPECT_EQ(adapter.error(), PlatformError::unsupported());
}

// Installed as the runtime's platform: the log reaches the debug channel as one record per
// line, and every pass fires the timers that are due.
TEST(TimerLoopPlatform, InstalledItLogsAndFiresTimers) {
    FakeBoardHardware hardware;
    install_backend(Platform::create<TimerLoopPlatform>(hardware));
    std::optional<KorvaContext> context = global_context();
    ASSERT_TRUE(context);
    // The cast is valid only because the platform installed above was created as exactly this
    // type.
    auto& platform = *static_cast<TimerLoopPlatform*>(context->platform().object());

    log_message("Korva: long changed callback chain detected");
    ASSERT_EQ(hardware.records.size(), 1u);
    EXPECT_EQ(hardware.records[0], "Korva: long changed callback chain detected");

    int fired = 0;
    Timer timer;
    timer.start(TimerMode::Repeated, Duration::from_millis(100), [&fired] { ++fired; });
    platform.run_pass();
    EXPECT_EQ(fired, 0);
    hardware.counter += 1'000; // 100 ms
    platform.run_pass();
    EXPECT_EQ(fired, 1);
    // 99.9 ms: one tick short of the second period, so a clock that rounded up would fire here.
    hardware.counter += 999;
    platform.run_pass();
    EXPECT_EQ(fired, 1);
    hardware.counter += 1;
    platform.run_pass();
    EXPECT_EQ(fired, 2);
}

// GoogleTest runs suites named DeathTest before the others, so no backend is installed yet and it
// is the second call that dies, in the child process.
TEST(InstallBackendDeathTest, ASecondBackendIsFatal) {
    EXPECT_DEATH(
        {
            auto state = std::make_shared<test_support::TestPlatformState>();
            install_backend(Platform::create<test_support::TestPlatform>(state));
            install_backend(Platform::create<test_support::TestPlatform>(state));
        },
        "backend already initialized: AlreadySet");
}

} // namespace
} // namespace korva
