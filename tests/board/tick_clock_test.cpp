#include "board/tick_clock.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(DurationFromTicks, KeepsWholeMillisecondsOnly) {
    struct Case {
        std::uint64_t ticks;
        Duration expected;
    };
    const Case cases[] = {
        {0, {0, 0}},
        {9, {0, 0}},                // 0.9 ms
        {10, {0, 1'000'000}},       // 1 ms
        {12'345, {1, 234'000'000}}, // 1.2345 s
        {9'999, {0, 999'000'000}},
        {10'000, {1, 0}},
        {std::uint64_t{1} << 32, {429'496, 729'000'000}}, // the first wrap of the 32-bit count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(duration_from_ticks(c.ticks), c.expected) << c.ticks << " ticks";
    }
}

TEST(TickClock, CountsOnAcrossTheCounterWrap) {
    TickClock clock;
    const std::uint32_t before_wrap = 0xFFFF'FFF0;
    EXPECT_EQ(clock.extend(before_wrap), before_wrap);
    EXPECT_EQ(clock.extend(0xFFFF'FFFF), 0xFFFF'FFFFu);
    // The counter went round: the next reading is one full turn further.
    EXPECT_EQ(clock.extend(5), (std::uint64_t{1} << 32) + 5);
    EXPECT_EQ(clock.extend(0x8000'0000), (std::uint64_t{1} << 32) + 0x8000'0000);
    EXPECT_EQ(clock.extend(3), (std::uint64_t{2} << 32) + 3);
}

TEST(TickClock, ReportsAMonotonicDurationThroughManyWraps) {
    TickClock clock;
    Duration previous = clock.duration_since_start(0);
    // A quarter turn per reading: every fourth reading is below the one before.
    std::uint32_t counter = 0;
    for (int reading = 0; reading < 40; ++reading) {
        counter += 0x4000'0000;
        const Duration now = clock.duration_since_start(counter);
        EXPECT_GT(now, previous) << "reading " << reading;
        previous = now;
    }
    // Ten full turns of the counter.
    EXPECT_EQ(previous, duration_from_ticks(std::uint64_t{10} << 32));
}

TEST(TickClock, EqualReadingsGiveTheSameTime) {
    TickClock clock;
    EXPECT_EQ(clock.extend(1234), 1234u);
    EXPECT_EQ(clock.extend(1234), 1234u);
}

} // namespace
} // namespace korva
