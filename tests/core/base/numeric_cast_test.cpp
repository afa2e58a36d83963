/*
 * Tests two ways of narrowing a number: try_numeric_cast gives nullopt when the value does not
 * fit, and saturating_cast gives the nearest limit of the target type. Floats are truncated toward
 * zero before the range is judged. NaN has no nearest limit and saturates to 0.
 */
#include "core/base/numeric_cast.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace korva {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct FloatToI16Case {
    float value;
    std::int16_t saturated;
    std::optional<std::int16_t> checked;
};

TEST(NumericCastTest, FloatToI16TruncatesAndRespectsTheRange) {
    // 32767.9 truncates to 32767 and fits, whereas 32768.0 is past the range; on the negative side
    // -32768.9 still fits and -32769.0 does not.
    const FloatToI16Case cases[] = {
        {1.9f, 1, 1},
        {-1.9f, -1, -1},
        {32767.9f, 32767, 32767},
        {32768.0f, 32767, std::nullopt},
        {-32768.9f, -32768, -32768},
        {-32769.0f, -32768, std::nullopt},
        {inf, 32767, std::nullopt},
        {-inf, -32768, std::nullopt},
        {nan, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // Adds the input to a failure message, since the rows share the same two checks.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(saturating_cast<std::int16_t>(c.value), c.saturated);
        EXPECT_EQ(try_numeric_cast<std::int16_t>(c.value), c.checked);
    }
}

TEST(NumericCastTest, FloatToUnsignedRejectsNegativesBeyondTruncation) {
    // Dropping the fraction of -0.5 leaves 0, which fits.
    EXPECT_EQ(try_numeric_cast<std::uint32_t>(-0.5f), std::uint32_t{0});
    EXPECT_EQ(try_numeric_cast<std::uint32_t>(-1.0f), std::nullopt);
    EXPECT_EQ(saturating_cast<std::uint32_t>(-1.0f), 0u);
    // 2^32 is the first float past the range.
    EXPECT_EQ(try_numeric_cast<std::uint32_t>(4294967296.0f), std::nullopt);
    EXPECT_EQ(saturating_cast<std::uint32_t>(4294967296.0f), 4294967295u);
    // Floats just below 2^32 are 256 apart, so 2^32 - 256 is the largest one in range.
    EXPECT_EQ(try_numeric_cast<std::uint32_t>(4294967040.0f), 4294967040u);
}

TEST(NumericCastTest, IntegerNarrowingIsCheckedOrSaturated) {
    EXPECT_EQ(try_numeric_cast<std::int16_t>(std::int32_t{40000}), std::nullopt);
    EXPECT_EQ(saturating_cast<std::int16_t>(std::int32_t{40000}), 32767);
    EXPECT_EQ(saturating_cast<std::int16_t>(std::int32_t{-40000}), -32768);
    EXPECT_EQ(try_numeric_cast<std::uint32_t>(std::int32_t{-1}), std::nullopt);
    EXPECT_EQ(saturating_cast<std::uint32_t>(std::int32_t{-1}), 0u);
    EXPECT_EQ(try_numeric_cast<std::int32_t>(std::uint32_t{0x80000000u}), std::nullopt);
    EXPECT_EQ(try_numeric_cast<std::int16_t>(std::uint32_t{12}), std::int16_t{12});
}

} // namespace
} // namespace korva
