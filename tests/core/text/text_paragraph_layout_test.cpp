/*
 * Checks how a paragraph is split into lines, aligned, elided and hit-tested, using a font with a
 * uniform advance so that expected positions can be worked out by hand. `lay_out` runs the layout
 * and turns the reported glyphs back into source text with coordinates, which most tests compare
 * with a literal list. A table of cases feeds one shared test body. The tests after it cover what
 * the table has no field for: line height, line limits, selection, cursor positions, ill-formed
 * text and allocations. Each test makes its own font and paragraph, so they share no state.
 */
#include "core/base/allocator.h"
#include "core/text/text_paragraph_layout.h"
#include "core/text/utf8_chars.h"
#include "support/monospace_font.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::MonospaceFont;

// The worked numbers below take W as 10 and H as 11. Boxes given as plain numbers, such as 25 or
// 45, fall between multiples of W on purpose, so other font metrics would change which characters
// fit and not only where they are drawn.
constexpr std::int16_t W = MonospaceFont::ADVANCE;
constexpr std::int16_t H = MonospaceFont::HEIGHT;
constexpr std::int16_t ASCENT = MonospaceFont::ASCENT;

// A reported line as the characters of the glyphs drawn ("…" for the elision glyph) and where.
struct Drawn {
    // Cut from the source by the glyphs' byte offsets, so line feeds and trailing spaces show up
    // here although they leave no visible mark.
    std::string text;
    std::int16_t x;
    // Top of the line relative to the box. It is negative when centred text is taller than the
    // box.
    std::int16_t y;
    // Measured from the top of the box like y, not from the line's own top: the second line of
    // "a\nb" has H + ASCENT.
    std::int16_t baseline;

    friend bool operator==(const Drawn&, const Drawn&) = default;
    // Lets a failed comparison print the lines readably instead of as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Drawn& line) {
        return out << '"' << line.text << "\" at " << line.x << ',' << line.y << " baseline "
                   << line.baseline;
    }
};

struct Laid {
    std::vector<Drawn> lines;
    // What `layout_lines` returned: the height of the reported lines together, without the offset
    // from vertical alignment and without a cut at the box.
    std::int16_t height;
};

// Works entirely from what the callback is told, so it checks the reported glyphs and not merely
// the line breaks. The strings are built while the callback runs, and nothing in the result refers
// to the line or its glyphs afterwards.
Laid lay_out(const TextParagraphLayout& paragraph) {
    Laid laid{};
    laid.height = paragraph.layout_lines([&](const LaidOutLine& line) {
        std::string text;
        for (const Glyph& glyph : line.glyphs) {
            // Decoding gives the length of the character as well as its start, so a character of
            // several bytes is copied whole. The offset must lie inside the text: `decode_utf8_at`
            // asserts on one at or past the end.
            const DecodedChar c = decode_utf8_at(paragraph.text, glyph.text_byte_offset);
            text += paragraph.text.substr(c.byte_offset, c.byte_length);
        }
        // The elision glyph is reported apart from the line's glyphs and drawn after them, so it
        // is appended last. Its id is checked because the text gets "…" here whatever glyph was
        // reported.
        if (line.elision_glyph) {
            EXPECT_EQ(line.elision_glyph->glyph_id, MonospaceFont::ELLIPSIS_ID);
            text += "\u2026";
        }
        laid.lines.push_back({text, line.position.x, line.position.y, line.baseline_y});
    });
    return laid;
}

struct Box {
    std::int16_t width;
    std::int16_t height;
};

// One row of the table. The defaults describe unwrapped, clipped text at the top left, so a row
// names just the settings it is about. Designated initializers have to follow the order of
// declaration, so moving a field means reordering the rows that use it.
struct ParagraphCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::string_view text;
    Box box;
    TextWrap wrap = TextWrap::NoWrap;
    // With Elide the box height limits the lines too. "aa bb cc dd" in a box 25 wide and 25 high
    // has room for 25 / 11 = 2 lines: "aa " stays whole, and the second line ends as "b…" because
    // "bb" takes 20 and leaves too little for the ellipsis.
    TextOverflow overflow = TextOverflow::Clip;
    TextHorizontalAlignment horizontal = TextHorizontalAlignment::Left;
    // Moves the lines as one block. Two lines at the bottom of a box 40 high start at 40 - 22 =
    // 18, and the second follows at 29.
    TextVerticalAlignment vertical = TextVerticalAlignment::Top;
    bool has_ellipsis = true;
    // The expected lines from top to bottom. Their number also gives the expected height, so a row
    // must list lines that fall outside the box as well.
    std::vector<Drawn> lines;
};

class ParagraphTest : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(ParagraphTest, PlacesEveryLine) {
    const ParagraphCase& c = GetParam();
    MonospaceFont font;
    // Set before the layout takes the font, so the case does not depend on when the font is asked
    // for its ellipsis.
    font.has_ellipsis = c.has_ellipsis;
    const TextParagraphLayout paragraph{.text = c.text,
                                        .layout = TextLayout(TextFont::of(font)),
                                        .max_width = c.box.width,
                                        .max_height = c.box.height,
                                        .horizontal_alignment = c.horizontal,
                                        .vertical_alignment = c.vertical,
                                        .wrap = c.wrap,
                                        .overflow = c.overflow};
    const Laid laid = lay_out(paragraph);
    EXPECT_EQ(laid.lines, c.lines);
    // Holds for any alignment and box: three wrapped lines in a box one line high still report 33.
    // It relies on the table using the font's own line height, without leading.
    EXPECT_EQ(laid.height, static_cast<std::int16_t>(c.lines.size() * H));
    // Elided lines and every line of a text that fits stay within the box.
    for (const Drawn& line : laid.lines) {
        if (line.text.ends_with("\u2026")) {
            // The ellipsis has an advance of its own, so it is taken out of the count and added
            // separately: "abc…" at 0 needs 3 * 10 plus that advance to be at most 45. Characters
            // are counted because "…" is three bytes long.
            EXPECT_LE(line.x + (count_utf8_chars(line.text) - 1) * W +
                          MonospaceFont::ELLIPSIS_ADVANCE,
                      c.box.width);
        }
    }
}

constexpr TextWrap WORD = TextWrap::WordWrap;
constexpr TextWrap CHAR = TextWrap::CharWrap;
constexpr TextOverflow ELIDE = TextOverflow::Elide;
constexpr TextHorizontalAlignment LEFT = TextHorizontalAlignment::Left;
constexpr TextHorizontalAlignment CENTER = TextHorizontalAlignment::Center;
constexpr TextHorizontalAlignment RIGHT = TextHorizontalAlignment::Right;
constexpr TextVerticalAlignment TOP = TextVerticalAlignment::Top;
constexpr TextVerticalAlignment MIDDLE = TextVerticalAlignment::Center;
constexpr TextVerticalAlignment BOTTOM = TextVerticalAlignment::Bottom;

// Baselines sit the font's ascent below each line's top (the layout adds no leading).
INSTANTIATE_TEST_SUITE_P(
    Paragraph, ParagraphTest,
    ::testing::Values(
        ParagraphCase{.name = "EmptyTextIsOneEmptyLine",
                      .text = "",
                      .box = {100, 100},
                      .lines = {{"", 0, 0, ASCENT}}},
        ParagraphCase{.name = "LineFeedGivesTwoLines",
                      .text = "a\nb",
                      .box = {100, 100},
                      .lines = {{"a\n", 0, 0, ASCENT}, {"b", 0, H, H + ASCENT}}},
        ParagraphCase{.name = "LineFeedGivesTwoLinesInANarrowWrappedBox",
                      .text = "a\nb",
                      .box = {W, 100},
                      .wrap = WORD,
                      .lines = {{"a\n", 0, 0, ASCENT}, {"b", 0, H, H + ASCENT}}},
        // Trailing spaces are drawn but are not part of the width that is aligned.
        ParagraphCase{.name = "TrailingSpacesRightAligned",
                      .text = "ab   ",
                      .box = {100, 100},
                      .wrap = WORD,
                      .horizontal = RIGHT,
                      .lines = {{"ab   ", 100 - 2 * W, 0, ASCENT}}},
        ParagraphCase{.name = "TrailingSpacesCentred",
                      .text = "ab   ",
                      .box = {100, 100},
                      .wrap = WORD,
                      .horizontal = CENTER,
                      .lines = {{"ab   ", 50 - W, 0, ASCENT}}},
        ParagraphCase{.name = "WordWiderThanTheBoxInWordWrap",
                      .text = "abcdef",
                      .box = {25, 100},
                      .wrap = WORD,
                      .lines = {{"ab", 0, 0, ASCENT},
                                {"cd", 0, H, H + ASCENT},
                                {"ef", 0, 2 * H, 2 * H + ASCENT}}},
        ParagraphCase{.name = "WordWiderThanTheBoxInCharWrap",
                      .text = "abcdef",
                      .box = {25, 100},
                      .wrap = CHAR,
                      .lines = {{"ab", 0, 0, ASCENT},
                                {"cd", 0, H, H + ASCENT},
                                {"ef", 0, 2 * H, 2 * H + ASCENT}}},
        // One line fits; "hello " would leave no room for the ellipsis, "hello" does.
        ParagraphCase{.name = "ElidedToOneLine",
                      .text = "hello world",
                      .box = {6 * W, H},
                      .wrap = WORD,
                      .overflow = ELIDE,
                      .lines = {{"hello\u2026", 0, 0, ASCENT}}},
        ParagraphCase{.name = "ElidedWithoutWrapping",
                      .text = "abcdefghij",
                      .box = {45, 100},
                      .overflow = ELIDE,
                      .lines = {{"abc\u2026", 0, 0, ASCENT}}},
        ParagraphCase{.name = "ElidedOnTheLastLineThatFits",
                      .text = "aa bb cc dd",
                      .box = {25, 2 * H + 3},
                      .wrap = WORD,
                      .overflow = ELIDE,
                      .lines = {{"aa ", 0, 0, ASCENT}, {"b\u2026", 0, H, H + ASCENT}}},
        ParagraphCase{
            .name = "ElidedAndRightAligned",
            .text = "abcdefghij",
            .box = {45, 100},
            .overflow = ELIDE,
            .horizontal = RIGHT,
            .lines = {{"abc\u2026", 45 - 3 * W - MonospaceFont::ELLIPSIS_ADVANCE, 0, ASCENT}}},
        ParagraphCase{.name = "AFittingTextIsNotElided",
                      .text = "abc",
                      .box = {3 * W, H},
                      .overflow = ELIDE,
                      .lines = {{"abc", 0, 0, ASCENT}}},
        // Without "…" the text is clipped: all of it is reported, and nothing is elided.
        ParagraphCase{.name = "NoEllipsisMeansClipping",
                      .text = "abcdefghij",
                      .box = {45, 100},
                      .overflow = ELIDE,
                      .has_ellipsis = false,
                      .lines = {{"abcdefghij", 0, 0, ASCENT}}},
        ParagraphCase{.name = "NoEllipsisKeepsAllWrappedLines",
                      .text = "aa bb cc",
                      .box = {25, H},
                      .wrap = WORD,
                      .overflow = ELIDE,
                      .has_ellipsis = false,
                      .lines = {{"aa ", 0, 0, ASCENT},
                                {"bb ", 0, H, H + ASCENT},
                                {"cc", 0, 2 * H, 2 * H + ASCENT}}},
        // A clipped line wider than the box aligns as if it were as wide as the box.
        ParagraphCase{.name = "ClippedLineCentred",
                      .text = "abcdefghij",
                      .box = {45, 100},
                      .horizontal = CENTER,
                      .lines = {{"abcdefghij", 0, 0, ASCENT}}},
        // (45 / 2) - (30 / 2) = 22 - 15; each half is truncated.
        ParagraphCase{.name = "OddWidthCentring",
                      .text = "abc",
                      .box = {45, 100},
                      .horizontal = CENTER,
                      .lines = {{"abc", 7, 0, ASCENT}}},
        // (16 / 2) - (11 / 2) = 8 - 5, where halving the difference would give 2.
        ParagraphCase{.name = "OddHeightCentring",
                      .text = "a",
                      .box = {100, 16},
                      .vertical = MIDDLE,
                      .lines = {{"a", 0, 3, 3 + ASCENT}}},
        // (15 / 2) - (22 / 2) = 7 - 11.
        ParagraphCase{.name = "CentredTextTallerThanTheBox",
                      .text = "a\nb",
                      .box = {100, 15},
                      .vertical = MIDDLE,
                      .lines = {{"a\n", 0, -4, -4 + ASCENT}, {"b", 0, H - 4, H - 4 + ASCENT}}},
        ParagraphCase{.name = "BottomAligned",
                      .text = "a\nb",
                      .box = {100, 40},
                      .vertical = BOTTOM,
                      .lines = {{"a\n", 0, 40 - 2 * H, 40 - 2 * H + ASCENT},
                                {"b", 0, 40 - H, 40 - H + ASCENT}}}),
    [](const auto& test) { return test.param.name; });

// The 30 wide text in the table's 45 wide box gives 7 by either way of halving, so that case
// cannot tell them apart. Here the text has the odd width and the box the even one, which makes
// the results differ.
TEST(TextParagraphLayoutTest, CentringAnOddWidthTruncatesBothHalves) {
    // 33 wide in 44: (44 / 2) - (33 / 2) = 22 - 16 = 6, where halving the difference gives 5.
    MonospaceFont font;
    font.advance = 11;
    const TextParagraphLayout paragraph{.text = "abc",
                                        .layout = TextLayout(TextFont::of(font)),
                                        .max_width = 44,
                                        .max_height = 100,
                                        .horizontal_alignment = TextHorizontalAlignment::Center};
    const Laid laid = lay_out(paragraph);
    // Stops the test here if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(laid.lines.size(), 1u);
    EXPECT_EQ(laid.lines[0].x, 6);
}

// A line height of 15 for a font 11 high leaves 4 of leading, and half of it goes above the text.
// The reported y remains the top of the whole line, so the leading moves just the baseline: 0 + 2
// + ASCENT, then 15 + 2 + ASCENT.
TEST(TextParagraphLayoutTest, TheBaselineIsBelowTheHalfLeading) {
    const MonospaceFont font;
    const TextParagraphLayout paragraph{
        .text = "a\nb",
        .layout = TextLayout(TextFont::of(font), std::nullopt, std::int16_t{H + 4}),
        .max_width = 100,
        .max_height = 100};
    const std::vector<Drawn> expected = {{"a\n", 0, 0, 2 + ASCENT},
                                         {"b", 0, H + 4, H + 4 + 2 + ASCENT}};
    EXPECT_EQ(lay_out(paragraph).lines, expected);
}

// The text would wrap to "aa ", "bb\n" and "cc" in this box. The three settings are tried in turn
// on the same paragraph, so each step builds on the values the one before left.
TEST(TextParagraphLayoutTest, SingleLineAndMaximumLines) {
    const MonospaceFont font;
    TextParagraphLayout paragraph{.text = "aa bb\ncc",
                                  .layout = TextLayout(TextFont::of(font)),
                                  .max_width = 25,
                                  .max_height = 100,
                                  .wrap = TextWrap::WordWrap,
                                  .single_line = true};
    EXPECT_EQ(lay_out(paragraph).lines.size(), 1u);
    // Has to be cleared first, or the single line would hide the effect of the limit of two.
    paragraph.single_line = false;
    // Without elision the limit simply drops "cc"; the second line keeps its line feed and gets no
    // ellipsis.
    paragraph.max_lines = 2;
    const std::vector<Drawn> expected = {{"aa ", 0, 0, ASCENT}, {"bb\n", 0, H, H + ASCENT}};
    EXPECT_EQ(lay_out(paragraph).lines, expected);
    // With elision, the item's limit and the box's both hold: the smaller wins.
    paragraph.overflow = TextOverflow::Elide;
    // The box alone would allow 100 / 11 = 9 lines. With one line left, "aa" takes 20 of the 25
    // and leaves too little for the ellipsis, so the line ends after the first "a".
    paragraph.max_lines = 1;
    const std::vector<Drawn> elided = {{"a\u2026", 0, 0, ASCENT}};
    EXPECT_EQ(lay_out(paragraph).lines, elided);
}

TEST(TextParagraphLayoutTest, TheEllipsisStandsForTheFirstCharacterDropped) {
    const MonospaceFont font;
    const TextParagraphLayout paragraph{.text = "abcdefghij",
                                        .layout = TextLayout(TextFont::of(font)),
                                        .max_width = 45,
                                        .max_height = 100,
                                        .overflow = TextOverflow::Elide};
    // The text does not wrap and so has one line; with several, the callback would keep the glyph
    // of the last one.
    std::optional<Glyph> elision;
    paragraph.layout_lines([&](const LaidOutLine& line) { elision = line.elision_glyph; });
    ASSERT_TRUE(elision);
    // "abc" is kept, so the offset is that of "d". The glyph belongs to a place in the source text
    // even though it draws something else.
    EXPECT_EQ(elision->text_byte_offset, 3u);
    // A point on the ellipsis places the cursor there too.
    EXPECT_EQ(paragraph.byte_offset_for_position({44, 5}), 3u);
}

// The line height is passed in, so the text and its wrapping play no part and the text can stay
// empty.
TEST(TextParagraphLayoutTest, MaxLinesThatFit) {
    const MonospaceFont font;
    TextParagraphLayout paragraph{.text = "", .layout = TextLayout(TextFont::of(font))};
    // One short of three lines: 32 / 11 = 2, as a line that fits partly does not count.
    paragraph.max_height = 2 * H + H - 1;
    EXPECT_EQ(paragraph.max_lines_that_fit(H), 2u);
    // A line height of zero or less gives no limit, which also keeps zero from being a divisor.
    EXPECT_EQ(paragraph.max_lines_that_fit(0), std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(paragraph.max_lines_that_fit(-3), std::numeric_limits<std::size_t>::max());
    // A negative height has to give 0 lines; converted directly to an unsigned count it would
    // become a huge limit.
    paragraph.max_height = -5;
    EXPECT_EQ(paragraph.max_lines_that_fit(H), 0u);
}

// The range is in bytes and its end is exclusive: 2 to 5 covers "c", the space and "d", but not
// "e" at 5. A selection across a wrap is reported in pieces, one for each line it touches.
TEST(TextParagraphLayoutTest, SelectionReportsTheSelectedGlyphsPerLine) {
    const MonospaceFont font;
    const TextParagraphLayout paragraph{.text = "abc def",
                                        .layout = TextLayout(TextFont::of(font)),
                                        .max_width = 40,
                                        .max_height = 100,
                                        .wrap = TextWrap::WordWrap};
    // An extent is a start and a width, both relative to the line. The first is 20 from 20,
    // because the trailing space counts as selected although alignment leaves it out of the line's
    // width.
    std::vector<std::optional<SelectionExtent>> selections;
    paragraph.layout_lines([&](const LaidOutLine& line) { selections.push_back(line.selection); },
                           TextRange{2, 5});
    // "c " on the first line, "d" on the second.
    const std::vector<std::optional<SelectionExtent>> expected = {SelectionExtent{2 * W, 2 * W},
                                                                  SelectionExtent{0, W}};
    EXPECT_EQ(selections, expected);
}

TEST(TextParagraphLayoutTest, HitTestingBetweenPointsAndByteOffsets) {
    const MonospaceFont font;
    const TextParagraphLayout paragraph{.text = "ab\ncd",
                                        .layout = TextLayout(TextFont::of(font)),
                                        .max_width = 100,
                                        .max_height = 100};
    // A point goes to the nearer edge of the character below it: x 4 gives the offset before "a",
    // 6 the one after, and exactly half, 5, also goes to the one after. Points outside the text
    // are drawn to the nearest line and end, so (-5, -5) gives 0 and (90, 90) gives 5.
    struct Hit {
        PhysicalPointI16 point;
        std::size_t offset;
    };
    // The line feed, without a glyph, is a pixel size wide; past it the cursor stays before it.
    for (const Hit hit : {Hit{{-5, -5}, 0}, Hit{{4, 0}, 0}, Hit{{6, 5}, 1}, Hit{{25, 5}, 2},
                          Hit{{90, 10}, 2}, Hit{{5, H}, 4}, Hit{{4, H + 3}, 3}, Hit{{90, 90}, 5}}) {
        EXPECT_EQ(paragraph.byte_offset_for_position(hit.point), hit.offset)
            << hit.point.x << ',' << hit.point.y;
    }
    // The offsets on either side of the line feed lie on different lines: 2 is after "b" at (20,
    // 0), while 3 is before "c" at (0, 11). The length of the text, 5, is a valid offset and gives
    // the place after the last character.
    struct Cursor {
        std::size_t offset;
        PhysicalPointI16 position;
    };
    for (const Cursor cursor : {Cursor{0, {0, 0}}, Cursor{2, {2 * W, 0}}, Cursor{3, {0, H}},
                                Cursor{4, {W, H}}, Cursor{5, {2 * W, H}}}) {
        EXPECT_EQ(paragraph.cursor_pos_for_byte_offset(cursor.offset), cursor.position)
            << cursor.offset;
    }
}

TEST(TextParagraphLayoutTest, InvalidUtf8IsReadWithinTheText) {
    // Heap bytes without a terminator, so that a read past the end is a sanitizer report.
    const std::vector<char> bytes = {'a', '\x80', 'b', '\xF0', '\x9F', '\x98'};
    const MonospaceFont font;
    const TextParagraphLayout paragraph{.text = std::string_view(bytes.data(), bytes.size()),
                                        .layout = TextLayout(TextFont::of(font)),
                                        .max_width = 100,
                                        .max_height = 100};
    std::vector<Glyph> glyphs;
    paragraph.layout_lines([&](const LaidOutLine& line) {
        glyphs.insert(glyphs.end(), line.glyphs.begin(), line.glyphs.end());
    });
    // An ill-formed piece gets glyph 0, one pixel size wide, and the last field is the byte offset
    // in the text. The stray byte is one piece, and the three bytes of the truncated sequence
    // together are another, so there are four glyphs for six bytes.
    const std::vector<Glyph> expected = {
        *font.glyph_for_char(U'a'),
        {0, MonospaceFont::PIXEL_SIZE, 0, 0, 1},
        {font.glyph_for_char(U'b')->glyph_id, W, 0, 0, 2},
        {0, MonospaceFont::PIXEL_SIZE, 0, 0, 3},
    };
    EXPECT_EQ(glyphs, expected);
    // A point past the last glyph lands after the whole truncated piece, at 6, and not between its
    // bytes.
    EXPECT_EQ(paragraph.byte_offset_for_position({100, 0}), bytes.size());
}

// The text has 58 characters and would be 580 wide, so it overflows the 300 of the box, and 20 /
// 11 leaves room for one line. That sends it through wrapping, elision and centring at once.
TEST(TextParagraphLayoutTest, LayingOutAPanelLineAllocatesOnlyTheGlyphs) {
    const MonospaceFont font;
    // As long as a line of the print queue: a job title with its status.
    const TextParagraphLayout paragraph{
        .text = "Quarterly report 2024 (final).pdf - printing page 12 of 48",
        .layout = TextLayout(TextFont::of(font)),
        .max_width = 300,
        .max_height = 20,
        .horizontal_alignment = TextHorizontalAlignment::Center,
        .wrap = TextWrap::WordWrap,
        .overflow = TextOverflow::Elide};
    std::size_t lines = 0;
    // Created after the paragraph, so that building the paragraph is not counted. The callback
    // just adds to a number, which keeps it from allocating itself.
    const AllocationCounter counter;
    paragraph.layout_lines([&](const LaidOutLine&) { ++lines; });
    EXPECT_LE(counter.allocations(), 1u);
    EXPECT_EQ(lines, 1u);
    // Measuring gets a counter of its own, so its limit holds separately from that of the layout
    // above.
    const AllocationCounter measuring;
    (void)paragraph.layout.text_size(paragraph.text, std::int16_t{300}, TextWrap::WordWrap);
    EXPECT_LE(measuring.allocations(), 1u);
}

} // namespace
} // namespace korva
