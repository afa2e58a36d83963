/*
 * Pins down 16-bit arithmetic at its limits, with saturating operations checked at compile time
 * and division at run time.
 */
#include "core/text/i16_arithmetic.h"

#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

constexpr std::int16_t MAX = std::numeric_limits<std::int16_t>::max();
constexpr std::int16_t MIN = std::numeric_limits<std::int16_t>::min();

static_assert(saturating_add(MAX, 1) == MAX);
static_assert(saturating_add(MIN, -1) == MIN);
static_assert(saturating_add(100, -30) == 70);
static_assert(saturating_sub(MIN, 1) == MIN);
// 10 + 32768 is 32778, just above the largest value.
static_assert(saturating_sub(10, MIN) == MAX);
// 90000 does not fit in 16 bits, so the product stops at 32767.
static_assert(saturating_mul(300, 300) == MAX);
static_assert(saturating_mul(-300, 300) == MIN);
static_assert(saturating_mul(12, 11) == 132);

TEST(I16ArithmeticTest, DivisionTruncatesTowardsZero) {
    EXPECT_EQ(checked_div(7, 2), 3);
    EXPECT_EQ(checked_div(-7, 2), -3);
    EXPECT_EQ(checked_div(MIN, 1), MIN);
}

TEST(I16ArithmeticDeathTest, ImpossibleDivisionsAreFatal) {
    EXPECT_DEATH(checked_div(5, 0), "called `Option::unwrap\\(\\)` on a `None` value");
    // The quotient would be 32768, one more than the type can hold, so this fails just like a
    // division by zero.
    EXPECT_DEATH(checked_div(MIN, -1), "called `Option::unwrap\\(\\)` on a `None` value");
}

} // namespace
} // namespace korva
