#include "core/platform/duration.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(DurationTest, WholeMillisecondsTruncateTheRest) {
    struct Case {
        Duration duration;
        std::uint64_t millis;
    };
    const Case cases[] = {
        {{0, 0}, 0},
        {{0, 999'999}, 0},
        {{0, 1'000'000}, 1},
        {{1, 234'999'999}, 1234},
        {{4'294'967, 295'000'000}, 4'294'967'295},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.duration.as_millis(), c.millis)
            << c.duration.seconds << " s " << c.duration.nanoseconds << " ns";
    }
}

TEST(DurationTest, FromMillisSplitsIntoSecondsAndNanoseconds) {
    EXPECT_EQ(Duration::from_millis(1234), (Duration{1, 234'000'000}));
    EXPECT_EQ(Duration::from_millis(999), (Duration{0, 999'000'000}));
    for (std::uint64_t millis : {0ull, 1ull, 1000ull, 30ull, 86'400'001ull}) {
        EXPECT_EQ(Duration::from_millis(millis).as_millis(), millis);
    }
}

} // namespace
} // namespace korva
