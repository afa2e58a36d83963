/*
 * Exercises the backend on a fake board whose counter and debug records the tests can reach
 * directly. Time comes from a 32-bit counter at 10 kHz, which the backend extends across wraps, so
 * it has to be read at least once per turn.
 */
#include "board/stm_backend.h"
#include "support/fake_board_hardware.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using test_support::FakeBoardHardware;

TEST(StmBackendTest, TheClockReadsTheTenKilohertzCounterInMilliseconds) {
    FakeBoardHardware board;
    StmBackend backend(board);
    board.counter = 12'345;
    EXPECT_EQ(backend.duration_since_start(), (Duration{1, 234'000'000}));
}

TEST(StmBackendTest, TheClockStaysMonotonicAcrossTheCounterWrap) {
    FakeBoardHardware board;
    StmBackend backend(board);
    Duration last{};
    // Eleven readings a day apart, from just before a wrap: the counter wraps twice.
    for (int reading = 0; reading <= 10; ++reading) {
        // A step is one day, 864,000,000 ticks, and a full turn takes about 4.97 days, so no wrap
        // falls unseen between readings. The unsigned sum wraps just as the counter does.
        board.counter = 0xFFFF'0000u + static_cast<std::uint32_t>(reading) * 864'000'000u;
        const Duration now = backend.duration_since_start();
        EXPECT_GT(now, last) << "reading " << reading;
        last = now;
    }
    EXPECT_GE(last.seconds, 10u * 86'400u);
}

TEST(StmBackendTest, DebugLogWritesOneRecordPerCall) {
    FakeBoardHardware board;
    StmBackend backend(board);
    backend.debug_log("Korva: long changed callback chain detected");
    EXPECT_EQ(board.records,
              std::vector<std::string>{"Korva: long changed callback chain detected"});
}

TEST(StmBackendDeathTest, TheLoopNeedsAWindow) {
    FakeBoardHardware board;
    StmBackend backend(board);
    // No window was created, so the loop has nothing to unwrap.
    EXPECT_DEATH(static_cast<void>(backend.run_passes(1)),
                 "called `Option::unwrap\\(\\)` on a `None` value");
}

} // namespace
} // namespace korva
