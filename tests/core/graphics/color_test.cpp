/*
 * Pins down the byte layout of Color, its conversions to and from packed and separate ARGB values,
 * and the rounding of with_alpha(). The encoded integer has alpha in its top byte, while the
 * struct stores red first, so the tests catch a swapped channel on either path.
 */
#include "core/graphics/color.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

static_assert(sizeof(Color) == 4);
// Memory order is red, green, blue, alpha, which differs from the argument order of the ARGB
// functions.
static_assert(offsetof(Color, red) == 0 && offsetof(Color, green) == 1 &&
              offsetof(Color, blue) == 2 && offsetof(Color, alpha) == 3);

TEST(ColorTest, DefaultIsTransparentBlack) {
    EXPECT_EQ(Color{}, Color::from_argb_encoded(0));
}

TEST(ColorTest, EncodedArgbRoundTrip) {
    // 0x80FF0000 splits into alpha 0x80 = 128, red 0xFF = 255, green 0 and blue 0.
    const Color c = Color::from_argb_encoded(0x80FF0000);
    EXPECT_EQ(c, (Color{255, 0, 0, 128}));
    EXPECT_EQ(c.to_argb_u8(), (ArgbBytes{128, 255, 0, 0}));
    EXPECT_EQ(Color::from_argb_encoded(0x12345678).as_argb_encoded(), 0x12345678u);
    EXPECT_EQ(Color::from_rgb_u8(1, 2, 3), Color::from_argb_encoded(0xFF010203));
    EXPECT_EQ(Color::from_argb_u8(4, 1, 2, 3), Color::from_argb_encoded(0x04010203));
}

struct AlphaCase {
    float alpha;
    std::uint8_t expected;
};

TEST(ColorTest, WithAlphaClampsAndRoundsHalvesDown) {
    const AlphaCase cases[] = {
        {0.5f, 127},            // 127.5 rounds down
        {127.6f / 255.0f, 128}, // a fraction above one half rounds up
        {127.4f / 255.0f, 127}, //
        {1.0f, 255},            //
        {1.5f, 255},            // clamped
        {-1.0f, 0},             // clamped
        {0.0f, 0},              //
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // Four different bytes show that the old alpha 0x11 is replaced, not multiplied, and that no
    // colour channel moves.
    const Color base = Color::from_argb_encoded(0x11223344);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        const Color result = base.with_alpha(c.alpha);
        EXPECT_EQ(result.alpha, c.expected);
        EXPECT_EQ(result.red, 0x22);
        EXPECT_EQ(result.green, 0x33);
        EXPECT_EQ(result.blue, 0x44);
    }
}

} // namespace
} // namespace korva
