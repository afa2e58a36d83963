/*
 * Builds a text layout from a pixel font, a font request and a scale factor, and checks the
 * spacing and line height it ends up with. Each row of the table sets at most one of the two
 * options, and one parameterised test runs them all.
 */
#include "renderers/software/fonts/text_layout_for_font.h"
#include "support/hand_made_bitmap_font.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::HandMadeBitmapFont;

struct SpacingCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::optional<float> letter_spacing;
    std::optional<float> line_height_factor;
    float scale_factor;
    // Empty when the request sets no spacing; that is kept apart from a spacing of 0.
    std::optional<std::int16_t> expected_letter_spacing;
    // The hand-made font is 14 pixels high at 12 pixels.
    std::int16_t expected_line_height;
};

class TextLayoutForFontTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(TextLayoutForFontTest, SpacingInPhysicalPixels) {
    const SpacingCase& c = GetParam();
    const HandMadeBitmapFont hand_made({});
    // The font is already in physical pixels, so a scale of 2 changes the letter spacing and
    // leaves the height at 14.
    const PixelFont font(hand_made.font(), hand_made.font().glyphs.ptr[0], 12);
    FontRequest request;
    if (c.letter_spacing) {
        request.letter_spacing = LogicalLength(*c.letter_spacing);
    }
    request.line_height_factor = c.line_height_factor;
    const TextLayout layout = text_layout_for_font(font, request, ScaleFactor(c.scale_factor));
    EXPECT_EQ(layout.letter_spacing(), c.expected_letter_spacing);
    EXPECT_EQ(layout.line_height(), c.expected_line_height);
    // A line height factor changes the layout's line height, not the height of the font inside it.
    EXPECT_EQ(layout.font().height(), font.height());
    EXPECT_EQ(layout.font().pixel_size(), 12);
}

// The last row gives -2 x 14 = -28, which is raised to 0.
INSTANTIATE_TEST_SUITE_P(
    Spacing, TextLayoutForFontTest,
    ::testing::Values(SpacingCase{"Neither", {}, {}, 1, {}, 14},
                      // 1.5 x 2 = 3; -0.75 x 2 = -1.5 truncates to -1.
                      SpacingCase{"LetterSpacingScales", 1.5f, {}, 2, 3, 14},
                      SpacingCase{"NegativeLetterSpacingTruncates", -0.75f, {}, 2, -1, 14},
                      // 1.2 x 14 = 16.8 rounds to 17, 1.25 x 14 = 17.5 rounds to 18.
                      SpacingCase{"LineHeightRounds", {}, 1.2f, 1, {}, 17},
                      SpacingCase{"LineHeightHalvesRoundUp", {}, 1.25f, 1, {}, 18},
                      SpacingCase{"LineHeightIsNotNegative", {}, -2.0f, 1, {}, 0}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace korva
