#include "renderers/software/isqrt.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(IsqrtTest, ClampsNegativeArgumentsToZero) {
    EXPECT_EQ(isqrt(-1), 0u);
    EXPECT_EQ(isqrt(INT64_MIN), 0u);
    EXPECT_EQ(isqrt(0), 0u);
}

// The floor of the root, around every square up to the largest radius of a 16-bit shape in
// 1/16 pixel.
TEST(IsqrtTest, IsTheFloorOfTheRoot) {
    for (std::int64_t r = 1; r < 300000; r += 97) {
        EXPECT_EQ(isqrt(r * r), r);
        EXPECT_EQ(isqrt(r * r - 1), r - 1);
        EXPECT_EQ(isqrt(r * r + 2 * r), r);
    }
    static_assert(isqrt(15) == 3 && isqrt(16) == 4);
}

// Below 2^32 the root comes from the floating-point unit; around every square there, and at the
// largest value it takes, it is still the floor.
TEST(IsqrtTest, IsTheFloorAroundEverySquareOfThirtyTwoBits) {
    for (std::int64_t r = 1; r <= 65535; ++r) {
        ASSERT_EQ(isqrt(r * r), r);
        ASSERT_EQ(isqrt(r * r - 1), r - 1);
        ASSERT_EQ(isqrt(r * r + 2 * r), r);
    }
    EXPECT_EQ(isqrt(std::int64_t{UINT32_MAX}), 65535u);
    EXPECT_EQ(isqrt(std::int64_t{UINT32_MAX} + 1), 65536u);
}

} // namespace
} // namespace korva
