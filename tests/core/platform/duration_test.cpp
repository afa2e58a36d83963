/*
 * Checks the conversions between Duration and a 64-bit count of milliseconds. as_millis drops
 * whatever is below a millisecond and stops at UINT64_MAX, and from_millis splits a count into
 * seconds and nanoseconds so that as_millis gives the same count back.
 */
#include "core/platform/duration.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(DurationTest, WholeMillisecondsTruncateTheRest) {
    struct Case {
        Duration duration;
        std::uint64_t millis;
    };
    // UINT64_MAX / 1000 leaves a remainder of 615, so with 615 ms the sum is exactly UINT64_MAX,
    // while 999 ms or one more whole second lies past it.
    const Case cases[] = {
        {{0, 0}, 0},
        {{0, 999'999}, 0},
        {{0, 1'000'000}, 1},
        {{1, 234'999'999}, 1234},
        {{4'294'967, 295'000'000}, 4'294'967'295},
        // Beyond the last millisecond the count stays at the end instead of wrapping.
        {{UINT64_MAX / 1000, 615'000'000}, UINT64_MAX},
        {{UINT64_MAX / 1000, 999'999'999}, UINT64_MAX},
        {{UINT64_MAX / 1000 + 1, 0}, UINT64_MAX},
        {{UINT64_MAX, 999'999'999}, UINT64_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.duration.as_millis(), c.millis)
            << c.duration.seconds << " s " << c.duration.nanoseconds << " ns";
    }
}

TEST(DurationTest, FromMillisSplitsIntoSecondsAndNanoseconds) {
    EXPECT_EQ(Duration::from_millis(1234), (Duration{1, 234'000'000}));
    EXPECT_EQ(Duration::from_millis(999), (Duration{0, 999'000'000}));
    const std::uint64_t round_trips[] = {0, 1, 1000, 30, 86'400'001, UINT64_MAX};
    for (std::uint64_t millis : round_trips) {
        EXPECT_EQ(Duration::from_millis(millis).as_millis(), millis);
    }
}

} // namespace
} // namespace korva
