/*
 * Checks the measurements a TextLayout derives from its font and options: line height, half
 * leading, cursor band, text size and content widths. The expected values are multiples of the
 * monospace font's advance W and height H, so they can be counted from the characters. Most cases
 * run as parameter tables, one for line heights and one for text sizes.
 */
#include "core/text/text_layout.h"
#include "support/monospace_font.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::MonospaceFont;

constexpr std::int16_t W = MonospaceFont::ADVANCE;
constexpr std::int16_t H = MonospaceFont::HEIGHT;

// A text font refers to its font, so it cannot be made from a temporary one.
template <typename Font>
concept TextFontFromTemporary = requires {
    TextFont::of(Font{});
};
// The counterpart shows that the check above fails because of the temporary, and not because the
// font does not suit TextFont::of at all.
template <typename Font>
concept TextFontFromLvalue = requires(const Font& font) {
    TextFont::of(font);
};
static_assert(!TextFontFromTemporary<MonospaceFont>);
static_assert(TextFontFromLvalue<MonospaceFont>);

struct LineHeightCase {
    std::optional<std::int16_t> line_height;
    std::int16_t expected_line_height;
    std::int16_t half_leading;
    // In each row the first value is the larger of line height and font height and the second is
    // the half leading. At a line height of 8 the band thus keeps the font's full height and
    // starts at -1.
    CursorBand cursor_band;
};

class LineHeightTest : public ::testing::TestWithParam<LineHeightCase> {};

TEST_P(LineHeightTest, TheOverrideOrTheFontHeightWithHalfTheDifferenceAbove) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font), std::nullopt, GetParam().line_height);
    EXPECT_EQ(layout.line_height(), GetParam().expected_line_height);
    EXPECT_EQ(layout.half_leading(), GetParam().half_leading);
    EXPECT_EQ(layout.cursor_band(), GetParam().cursor_band);
}

// Half leading truncates towards zero: 15 - 11 gives 2, 12 - 11 gives 0, 8 - 11 gives -1.
INSTANTIATE_TEST_SUITE_P(TextLayout, LineHeightTest,
                         ::testing::Values(LineHeightCase{std::nullopt, H, 0, {H, 0}},
                                           LineHeightCase{15, 15, 2, {15, 2}},
                                           LineHeightCase{12, 12, 0, {12, 0}},
                                           LineHeightCase{8, 8, -1, {H, -1}}));

struct SizeCase {
    const char* name;
    std::string_view text;
    std::optional<std::int16_t> max_width;
    TextWrap wrap;
    PhysicalSizeI16 size;
    // Has a default so that rows without a line limit can leave it out.
    std::optional<std::size_t> max_lines = std::nullopt;
};

class TextSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TextSizeTest, TheWidestLineAndAllLinesHigh) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font));
    const SizeCase& c = GetParam();
    EXPECT_EQ(layout.text_size(c.text, c.max_width, c.wrap, c.max_lines), c.size);
}

// "aa bb cc" at 5 * W puts "aa bb" on the first line, five advances wide without its trailing
// space, and "cc" on the second, hence 5 * W by 2 * H. With a limit of two lines, "a\nbbb\ncc" is
// as wide as "bbb" and two lines high. An empty text still takes the height of one line.
INSTANTIATE_TEST_SUITE_P(
    TextLayout, TextSizeTest,
    ::testing::Values(
        SizeCase{"EmptyIsOneLineHigh", "", std::nullopt, TextWrap::NoWrap, {0, H}},
        SizeCase{"LineFeeds", "ab\ncde", std::nullopt, TextWrap::NoWrap, {3 * W, 2 * H}},
        SizeCase{"TrailingSpacesDoNotCount", "ab   ", std::nullopt, TextWrap::NoWrap, {2 * W, H}},
        SizeCase{"Wrapped", "aa bb cc", 5 * W, TextWrap::WordWrap, {5 * W, 2 * H}},
        SizeCase{"NotWrappedDespiteAWidth", "aa bb cc", 5 * W, TextWrap::NoWrap, {8 * W, H}},
        SizeCase{"CharWrapped", "abcde", 2 * W, TextWrap::CharWrap, {2 * W, 3 * H}},
        SizeCase{
            "OnlyTheLinesAllowed", "a\nbbb\ncc", std::nullopt, TextWrap::NoWrap, {3 * W, 2 * H}, 2},
        SizeCase{"WrappedUpToTheLimit", "aa bb cc", 2 * W, TextWrap::WordWrap, {2 * W, H}, 1}),
    [](const auto& test) { return test.param.name; });

TEST(TextLayoutTest, ContentWidthsAreTheWidestWordAndTheWidestLine) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font));
    // The widest word is "bbbb" with four advances; the whole line has nine characters, its inner
    // spaces included.
    EXPECT_EQ(layout.content_widths("aa bbbb c"), (ContentWidths{4 * W, 9 * W}));
    // The line feed ends a line, so the widest is "bbb cc" with six advances.
    EXPECT_EQ(layout.content_widths("a\nbbb cc"), (ContentWidths{3 * W, 6 * W}));
    EXPECT_EQ(layout.content_widths(""), (ContentWidths{0, 0}));
}

TEST(TextLayoutTest, LetterSpacingWidensTheText) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font), std::int16_t{2});
    // The spacing is added after the last character as well, so it counts three times for three
    // characters.
    EXPECT_EQ(layout.text_size("abc", std::nullopt, TextWrap::NoWrap).width, 3 * (W + 2));
}

} // namespace
} // namespace korva
