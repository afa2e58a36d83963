/*
 * Pins down the integer arithmetic of premultiplied colours: converting, scaling and mixing them.
 * Channels are compared exactly, so a change in rounding shows up as a failure.
 */
#include "renderers/software/premultiplied_rgba_color.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(PremultipliedRgbaColorTest, PremultiplyTruncates) {
    // 1 × 128 / 255 is just above 0.5 and becomes 0, where rounding to nearest would give 1.
    // Likewise 128 × 128 / 255 = 64.25 becomes 64.
    EXPECT_EQ(PremultipliedRgbaColor::from_color({255, 128, 1, 128}),
              (PremultipliedRgbaColor{128, 64, 0, 128}));
    EXPECT_EQ(PremultipliedRgbaColor::from_color({10, 20, 30, 255}),
              (PremultipliedRgbaColor{10, 20, 30, 255}));
    EXPECT_EQ(PremultipliedRgbaColor::from_color({10, 20, 30, 0}), PremultipliedRgbaColor{});
}

TEST(PremultipliedRgbaColorTest, ScaledMultipliesEveryChannel) {
    const PremultipliedRgbaColor c{200, 100, 50, 200};
    EXPECT_EQ(c.scaled(255), c);
    EXPECT_EQ(c.scaled(0), PremultipliedRgbaColor{});
    // Alpha is scaled like the colours, 200 × 128 / 255 = 100.4 giving 100, so the result remains
    // premultiplied.
    EXPECT_EQ(c.scaled(128), (PremultipliedRgbaColor{100, 50, 25, 100}));
}

struct InterpolateCase {
    // The weight of b out of 255, with a getting the rest. At 51, red towards clear keeps 255 ×
    // 204 / 255 = 204.
    std::uint32_t t;
    PremultipliedRgbaColor a;
    PremultipliedRgbaColor b;
    PremultipliedRgbaColor expected;
};

TEST(PremultipliedRgbaColorTest, InterpolateColor) {
    const PremultipliedRgbaColor red{255, 0, 0, 255};
    const PremultipliedRgbaColor blue{0, 0, 255, 255};
    const PremultipliedRgbaColor clear{};
    const InterpolateCase cases[] = {
        {0, red, blue, red},
        {255, red, blue, blue},
        {128, red, blue, {127, 0, 128, 255}},
        {51, red, clear, {204, 0, 0, 204}},
        // Two transparent colours are transparent black, whatever the stray channels say.
        {0, {9, 9, 9, 0}, {7, 7, 7, 0}, clear},
        {200, {9, 9, 9, 0}, {7, 7, 7, 0}, clear},
    };
    for (const InterpolateCase& c : cases) {
        EXPECT_EQ(interpolate_color(c.t, c.a, c.b), c.expected) << "t = " << c.t;
    }
}

} // namespace
} // namespace korva
