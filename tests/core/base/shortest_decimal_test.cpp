/*
 * Checks write_shortest_decimal on floats and doubles in two ways. A bulk comparison feeds edge
 * values and random bit patterns both to the routine and to a reference built from std::to_chars,
 * and compares the two strings; short tables of literal texts then pin what the reference cannot
 * supply, or what is worth seeing spelled out. The reference only understands finite values, so
 * the generators drop infinities and NaN, and a separate test covers those texts.
 */
#include "core/base/shortest_decimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace korva {
namespace {

// The reference: the standard library's shortest round-trip digits (scientific form, which
// is the same shortest-then-closest choice), laid out positionally the way the routine under
// test should. Its fixed form is no reference: it spells large values out exactly.
template <typename Float>
std::string reference_positional(Float value) {
    // Ample for scientific form: the longest shortest-digits double takes 24 characters, as in
    // -2.2250738585072014e-308.
    char scientific[64];
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                                      std::chars_format::scientific);
    const std::string text(scientific, result.ptr);
    std::string out;
    std::size_t i = 0;
    if (text[0] == '-') {
        out += '-';
        i = 1;
    }
    // A finite value has an 'e' in this form; "inf" and "nan" have none, so callers must pass
    // finite values only.
    const std::size_t e = text.find('e');
    std::string digits;
    for (; i < e; ++i) {
        if (text[i] != '.') {
            digits += text[i];
        }
    }
    // text is d.ddd × 10^exponent; the point goes after exponent + 1 digits.
    const int point = std::stoi(text.substr(e + 1)) + 1;
    // The point falls before all digits: 1e-7 has point -6, giving "0.", six zeros and "1". At
    // point 0, as for 0.25, no zeros are added.
    if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) < digits.size()) {
        // The point falls inside the digits: 2.25 has digits "225" and point 1, giving "2.25".
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
               digits.substr(static_cast<std::size_t>(point));
    } else {
        // The digits end at or before the point, so zeros fill the gap and no point is written:
        // 1.5e+02 has digits "15" and point 3, giving "150".
        out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    }
    return out;
}

// Copies the text into a string, so that the result does not depend on the local buffer.
template <typename Float>
std::string written(Float value) {
    ShortestDecimalBuffer buffer;
    return std::string(write_shortest_decimal(value, buffer));
}

// Values where digit generation has its edges: powers of two (the narrower gap below), powers
// of ten, the extremes and subnormals, and the neighbours of each.
template <typename Float>
std::vector<Float> edge_values() {
    using Limits = std::numeric_limits<Float>;
    std::vector<Float> values = {Limits::denorm_min(), Limits::min(), Limits::max(),
                                 Limits::epsilon(),    Float(1),      Float(0.1),
                                 Float(16777216)};
    // Starts at the smallest subnormal and ends at the largest power of two: -149 to 127 for
    // float, -1074 to 1023 for double.
    for (int e = Limits::min_exponent - Limits::digits; e <= Limits::max_exponent - 1; ++e) {
        values.push_back(std::ldexp(Float(1), e));
    }
    for (int e = Limits::min_exponent10 - Limits::digits10; e <= Limits::max_exponent10; ++e) {
        values.push_back(static_cast<Float>(std::pow(10.0L, e)));
    }
    // The size is taken before the loop appends; testing values.size() instead would chase the
    // growing vector without end.
    const std::size_t base_count = values.size();
    for (std::size_t i = 0; i < base_count; ++i) {
        values.push_back(std::nextafter(values[i], Limits::infinity()));
        // Stepping down from denorm_min gives zero, which is how zero enters the list.
        values.push_back(std::nextafter(values[i], Float(0)));
    }
    for (int i = 1; i <= 2000; ++i) {
        values.push_back(Float(i) / Float(100));
    }
    // The step up from max() is infinity, which the reference cannot lay out.
    std::erase_if(values, [](Float value) { return !std::isfinite(value); });
    return values;
}

// Draws bit patterns rather than values, so tiny and huge exponents come up as often as ordinary
// ones. Bits must have the size of Float, or bit_cast does not compile. The fixed seed makes a
// failure repeatable, and non-finite patterns are skipped without counting towards count.
template <typename Float, typename Bits>
void expect_matches_reference_on_random_bits(int count) {
    std::mt19937_64 random(20240611);
    int checked = 0;
    while (checked < count) {
        const Float value = std::bit_cast<Float>(static_cast<Bits>(random()));
        if (!std::isfinite(value)) {
            continue;
        }
        ASSERT_EQ(written(value), reference_positional(value)) << std::hexfloat << value;
        ++checked;
    }
}

TEST(ShortestDecimalTest, FloatsMatchTheShortestRoundTripDigits) {
    for (const float value : edge_values<float>()) {
        ASSERT_EQ(written(value), reference_positional(value)) << std::hexfloat << value;
        ASSERT_EQ(written(-value), reference_positional(-value)) << std::hexfloat << value;
    }
    expect_matches_reference_on_random_bits<float, std::uint32_t>(40000);
}

TEST(ShortestDecimalTest, DoublesMatchTheShortestRoundTripDigits) {
    for (const double value : edge_values<double>()) {
        ASSERT_EQ(written(value), reference_positional(value)) << std::hexfloat << value;
    }
    expect_matches_reference_on_random_bits<double, std::uint64_t>(8000);
}

TEST(ShortestDecimalTest, TextsAreShortestAndPositional) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case doubles[] = {
        {1e23, "100000000000000000000000"}, // not the exact 99999999999999991611392
        {0.30000000000000004, "0.30000000000000004"},
        {-2.25, "-2.25"},
        {123456789.125, "123456789.125"},
    };
    for (const Case& c : doubles) {
        EXPECT_EQ(written(c.value), c.expected);
    }
    // Must stay a float: widened to double, the same value would need 0.30000001192092896.
    EXPECT_EQ(written(0.3f), "0.3");
    EXPECT_EQ(written(16777215.0f), "16777215");
    EXPECT_EQ(written(1e-7f), "0.0000001");
}

TEST(ShortestDecimalTest, NotANumberInfinitiesAndZerosHaveFixedTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(written(nan), "NaN");
    EXPECT_EQ(written(-nan), "NaN");
    EXPECT_EQ(written(inf), "inf");
    EXPECT_EQ(written(-inf), "-inf");
    EXPECT_EQ(written(static_cast<float>(-inf)), "-inf");
    EXPECT_EQ(written(0.0), "0");
    EXPECT_EQ(written(-0.0f), "-0");
}

// denorm_min is 5e-324, so the text is "-0.", 323 zeros and "5", 327 characters in all, and the
// buffer has exactly one more.
TEST(ShortestDecimalTest, TheLongestTextFitsTheBuffer) {
    const std::string longest = written(-std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(longest.size(), ShortestDecimalBuffer().size() - 1);
    EXPECT_EQ(longest, "-0." + std::string(323, '0') + "5");
}

} // namespace
} // namespace korva
