/*
 * Shapes a text, runs a TextFragmentIterator over its glyphs and checks where it cuts and how it
 * measures each piece. A fragment keeps the width of its text apart from that of its trailing
 * whitespace, so a line can later drop the whitespace at its end. The table covers both fragment
 * modes with a regular font; the separate tests cover widths near the 16-bit limit and starting in
 * the middle of a text.
 */
#include "core/text/shape_buffer.h"
#include "core/text/text_fragment_iterator.h"
#include "support/monospace_font.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::MonospaceFont;

// A fragment as its text and widths, so that a failure reads like the text.
struct Piece {
    std::string text;
    std::int16_t width;
    // Not contained in width: "ab " has a width of two advances and one more here.
    std::int16_t trailing_whitespace_width;
    std::size_t trailing_whitespace_bytes;
    bool mandatory_break;

    friend bool operator==(const Piece&, const Piece&) = default;
    // Lets GoogleTest print a failing piece in readable form.
    friend std::ostream& operator<<(std::ostream& out, const Piece& piece) {
        return out << '"' << piece.text << "\" " << piece.width << '+'
                   << piece.trailing_whitespace_width << " (" << piece.trailing_whitespace_bytes
                   << (piece.mandatory_break ? " bytes, mandatory)" : " bytes)");
    }
};

// Collects all fragments of a text. The iterator reads the glyphs held by shaped, which therefore
// has to stay alive until the loop ends; the pieces own copies of their text.
std::vector<Piece> pieces_of(const MonospaceFont& font, std::string_view text, FragmentMode mode) {
    const TextLayout layout(TextFont::of(font));
    const ShapeBuffer shaped(layout, text);
    std::vector<Piece> pieces;
    TextFragmentIterator fragments(text, shaped.glyphs(), mode);
    while (const std::optional<TextFragment> fragment = fragments.next()) {
        pieces.push_back(
            {std::string(text.substr(fragment->byte_range.start, fragment->byte_range.len())),
             fragment->width, fragment->trailing_whitespace_width,
             fragment->trailing_whitespace_bytes, fragment->trailing_mandatory_break});
    }
    return pieces;
}

// W is the advance of a character the font has, P the advance given to one it lacks.
constexpr std::int16_t W = MonospaceFont::ADVANCE;
constexpr std::int16_t P = MonospaceFont::PIXEL_SIZE;

struct FragmentCase {
    // Becomes part of the test's name, so it must be unique and consist of letters, digits or
    // underscores.
    const char* name;
    std::string_view text;
    FragmentMode mode;
    std::vector<Piece> pieces;
};

class FragmentTest : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(FragmentTest, CutsTheTextAtBreakOpportunities) {
    EXPECT_EQ(pieces_of(MonospaceFont{}, GetParam().text, GetParam().mode), GetParam().pieces);
}

// A break is allowed after every single space, so "ab  cd" gives "ab ", then a lone " " with no
// text width, then "cd". In "a, no-break space, b, space" nothing can be cut before the last
// space: the no-break space counts as text once b follows, giving 2 * W + P, and only the final
// space is left as trailing whitespace. In Clusters mode each cluster is returned alone, and a
// whitespace cluster has text width 0.
INSTANTIATE_TEST_SUITE_P(
    Fragments, FragmentTest,
    ::testing::Values(
        FragmentCase{"Empty", "", FragmentMode::Words, {}},
        FragmentCase{
            "WordsWithTrailingSpaces",
            "ab  cd",
            FragmentMode::Words,
            {{"ab ", 2 * W, W, 1, false}, {" ", 0, W, 1, false}, {"cd", 2 * W, 0, 0, false}}},
        // The line feed has no glyph in the font, so it is as wide as the pixel size.
        FragmentCase{"LineFeedIsTrailingWhitespaceAndAMandatoryBreak",
                     "ab\ncd",
                     FragmentMode::Words,
                     {{"ab\n", 2 * W, P, 1, true}, {"cd", 2 * W, 0, 0, false}}},
        // A no-break space is whitespace inside a fragment; it counts once text follows it.
        FragmentCase{"NoBreakSpaceKeepsAWordTogether",
                     "a\u00A0b ",
                     FragmentMode::Words,
                     {{"a\u00A0b ", 2 * W + P, W, 1, false}}},
        FragmentCase{"ClustersAreFragmentsOfTheirOwn",
                     "a b\nc",
                     FragmentMode::Clusters,
                     {{"a", W, 0, 0, false},
                      {" ", 0, W, 1, false},
                      {"b", W, 0, 0, false},
                      {"\n", 0, P, 1, true},
                      {"c", W, 0, 0, false}}}),
    [](const auto& test) { return test.param.name; });

TEST(TextFragmentIteratorTest, AWidthBeyondI16EndsTheFragmentEarly) {
    MonospaceFont wide;
    // Two such advances make 40000, above the limit of 32767, while one still fits.
    wide.advance = 20000;
    // "ab" would be 40000 wide: the fragment ends after "a" although no break is allowed there.
    const std::vector<Piece> expected = {
        {"a", 20000, 0, 0, false}, {"b ", 20000, 20000, 1, false}, {" ", 0, 20000, 1, false}};
    // "b " stays together although it is 40000 wide in all, because its text and its whitespace
    // are measured separately, 20000 each.
    EXPECT_EQ(pieces_of(wide, "ab  ", FragmentMode::Words), expected);
}

TEST(TextFragmentIteratorTest, StartsAtTheGivenGlyph) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font));
    const std::string_view text = "abc def";
    const ShapeBuffer shaped(layout, text);
    TextFragmentIterator fragments(text, shaped.glyphs(), FragmentMode::Words, 1);
    const std::optional<TextFragment> fragment = fragments.next();
    ASSERT_TRUE(fragment);
    // Starting at glyph 1 leaves out a; the fragment "bc " ends after the space at byte 4, and its
    // width counts b and c only.
    EXPECT_EQ(fragment->byte_range, (TextRange{1, 4}));
    EXPECT_EQ(fragment->glyph_range, (TextRange{1, 4}));
    EXPECT_EQ(fragment->width, 2 * W);
}

} // namespace
} // namespace korva
