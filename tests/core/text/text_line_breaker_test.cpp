/*
 * Shapes a text, lets a TextLineBreaker divide it into lines and compares the text and width of
 * each line. The breaker takes its glyphs from a ShapeBuffer and its limits from LineBreakOptions:
 * a maximum width, a wrap mode, a maximum number of lines and a single-line switch. Most cases sit
 * in one table, from forced breaks through word and character wrapping to the two options that
 * override wrapping.
 */
#include "core/text/shape_buffer.h"
#include "core/text/text_line_breaker.h"
#include "support/monospace_font.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::MonospaceFont;

constexpr std::int16_t W = MonospaceFont::ADVANCE;
constexpr std::int16_t P = MonospaceFont::PIXEL_SIZE;

// A line as its text and its text width.
struct Line {
    std::string text;
    // Leaves out whitespace at the end of the line, although text still contains it: "aa bb " has
    // a width of five advances.
    std::int16_t text_width;

    friend bool operator==(const Line&, const Line&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Line& line) {
        return out << '"' << line.text << "\" " << line.text_width;
    }
};

// Runs the breaker to its end. The font and the shaped glyphs stay alive for the whole loop, and
// the returned lines own their text.
std::vector<Line> lines_of(std::string_view text, const LineBreakOptions& options) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font));
    const ShapeBuffer shaped(layout, text);
    std::vector<Line> lines;
    TextLineBreaker breaker(text, shaped.glyphs(), options);
    while (const std::optional<TextLine> line = breaker.next()) {
        lines.push_back({std::string(text.substr(line->byte_range.start, line->byte_range.len())),
                         line->text_width});
        // A breaker that stops advancing would return lines forever; this turns such a hang into a
        // failure once more than 100 lines have come back.
        if (lines.size() > 100) {
            ADD_FAILURE() << "the breaker does not end";
            break;
        }
    }
    return lines;
}

struct BreakCase {
    const char* name;
    std::string_view text;
    // Written as width, wrap mode, maximum lines and single line. An empty {} leaves width and
    // number of lines unlimited.
    LineBreakOptions options;
    std::vector<Line> lines;
};

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, BreaksGreedily) {
    EXPECT_EQ(lines_of(GetParam().text, GetParam().options), GetParam().lines);
}

constexpr TextWrap NO_WRAP = TextWrap::NoWrap;
constexpr TextWrap WORD = TextWrap::WordWrap;
constexpr TextWrap CHAR = TextWrap::CharWrap;

// At 4 * W, "x abcdef gh ij" first gives "x ", because the long word starts on a line of its own
// before it is split into "abcd" and "ef ". "gh" does not join "ef ", since 2 + 1 + 2 advances
// exceed 4. At half an advance nothing fits, yet each line takes one character, without which the
// breaker would never move on. A line feed at the very end adds no empty line, while an empty text
// still yields one. A single line keeps even the line feed: seven advances plus P.
INSTANTIATE_TEST_SUITE_P(
    Breaking, LineBreakTest,
    ::testing::Values(
        BreakCase{"EmptyTextHasOneEmptyLine", "", {}, {{"", 0}}},
        BreakCase{"EmptyTextWrapped", "", {2 * W, WORD}, {{"", 0}}},
        BreakCase{"LineFeedWithoutWrapping", "a\nb", {}, {{"a\n", W}, {"b", W}}},
        BreakCase{"LineFeedInAWideBox", "a\nb", {100 * W, WORD}, {{"a\n", W}, {"b", W}}},
        BreakCase{
            "UnicodeSeparators", "a\u2028b\u2029c", {}, {{"a\u2028", W}, {"b\u2029", W}, {"c", W}}},
        BreakCase{"ALineFeedAtTheEndAddsNoLine", "ab\n", {}, {{"ab\n", 2 * W}}},
        BreakCase{"EmptyLinesBetweenLineFeeds", "a\n\nb", {}, {{"a\n", W}, {"\n", 0}, {"b", W}}},
        BreakCase{"NoWrapIgnoresTheWidth", "aaa bbb", {2 * W, NO_WRAP}, {{"aaa bbb", 7 * W}}},
        BreakCase{
            "WordsWrapAtSpaces", "aa bb cc", {5 * W, WORD}, {{"aa bb ", 5 * W}, {"cc", 2 * W}}},
        // The spaces would need 9 widths, but trailing whitespace does not break a line.
        BreakCase{"TrailingSpacesDoNotWrap", "aaa      ", {4 * W, WORD}, {{"aaa      ", 3 * W}}},
        BreakCase{"ExactFit", "aaaa bbbb", {4 * W, WORD}, {{"aaaa ", 4 * W}, {"bbbb", 4 * W}}},
        BreakCase{"AWordTooWideIsBrokenBetweenCharacters",
                  "abcdefg hi",
                  {3 * W, WORD},
                  {{"abc", 3 * W}, {"def", 3 * W}, {"g ", W}, {"hi", 2 * W}}},
        BreakCase{"AfterTheBrokenWordWordsWrapAgain",
                  "x abcdef gh ij",
                  {4 * W, WORD},
                  {{"x ", W}, {"abcd", 4 * W}, {"ef ", 2 * W}, {"gh ", 2 * W}, {"ij", 2 * W}}},
        BreakCase{"CharWrapFillsEveryLine",
                  "ab cdefg",
                  {3 * W, CHAR},
                  {{"ab ", 2 * W}, {"cde", 3 * W}, {"fg", 2 * W}}},
        BreakCase{"ACharacterWiderThanTheLineStandsAlone",
                  "abc",
                  {W / 2, WORD},
                  {{"a", W}, {"b", W}, {"c", W}}},
        BreakCase{"ACharacterWiderThanTheLineInCharWrap",
                  "ab c",
                  {W / 2, CHAR},
                  {{"a", W}, {"b ", W}, {"c", W}}},
        BreakCase{"MandatoryBreaksWhileWrapping",
                  "aa\nbb cc",
                  {5 * W, WORD},
                  {{"aa\n", 2 * W}, {"bb cc", 5 * W}}},
        BreakCase{"MaximumLinesStopsTheBreaker",
                  "aa bb cc dd",
                  {2 * W, WORD, 2},
                  {{"aa ", 2 * W}, {"bb ", 2 * W}}},
        // The line feed, without a glyph, is as wide as the pixel size.
        BreakCase{"SingleLineIgnoresBreaksAndWidth",
                  "aa\nbb cc",
                  {2 * W, WORD, {}, true},
                  {{"aa\nbb cc", 7 * W + P}}}),
    [](const auto& test) { return test.param.name; });

TEST(TextLineBreakerTest, InvalidUtf8BreaksLikeAnyCharacter) {
    // Each ill-formed piece is one character as wide as the font's pixel size.
    const std::vector<Line> expected = {{"\xFF\xFE ", 2 * P}, {"a\xE2\x80", W + P}};
    // The first two bytes are separate characters, so that line is 2 * P wide without its space.
    // The last two form one truncated sequence and count P once, next to the W of a.
    EXPECT_EQ(lines_of("\xFF\xFE a\xE2\x80", {3 * W, WORD}), expected);
}

} // namespace
} // namespace korva
