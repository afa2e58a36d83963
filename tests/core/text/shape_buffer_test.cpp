/*
 * Shapes short texts with a monospace test font and checks the glyphs and runs that a ShapeBuffer
 * holds. Each glyph carries the byte offset of its character, which ties it back to the text.
 * Characters the font lacks and ill-formed bytes still yield a glyph, with id 0 and the pixel size
 * as advance.
 */
#include "core/text/shape_buffer.h"
#include "support/monospace_font.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

using testing::MonospaceFont;

// Copies the glyphs, so a temporary ShapeBuffer may be passed and the result outlives it.
std::vector<Glyph> glyphs_of(const ShapeBuffer& shaped) {
    return {shaped.glyphs().begin(), shaped.glyphs().end()};
}

TEST(ShapeBufferTest, OneGlyphPerCharacterAtItsByteOffset) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font));
    const ShapeBuffer shaped(layout, "a b");
    const std::vector<Glyph> expected = {
        *font.glyph_for_char(U'a'),
        *font.glyph_for_char(U' '),
        *font.glyph_for_char(U'b'),
    };
    ASSERT_EQ(shaped.glyphs().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shaped.glyphs()[i].glyph_id, expected[i].glyph_id);
        EXPECT_EQ(shaped.glyphs()[i].advance, MonospaceFont::ADVANCE);
        // Every character here is one byte long, so index and offset agree.
        EXPECT_EQ(shaped.glyphs()[i].text_byte_offset, i);
    }
    // One run covers bytes 0 to 3 and glyphs 0 to 3.
    const std::vector<TextRun> runs = {{{0, 3}, {0, 3}}};
    EXPECT_EQ(std::vector<TextRun>(shaped.text_runs().begin(), shaped.text_runs().end()), runs);
}

TEST(ShapeBufferTest, ACharacterWithoutGlyphTakesThePixelSize) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font));
    const std::vector<Glyph> glyphs = glyphs_of(ShapeBuffer(layout, "\u00E9x"));
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0], (Glyph{0, font.pixel_size(), 0, 0, 0}));
    EXPECT_EQ(glyphs[1].glyph_id, font.glyph_for_char(U'x')->glyph_id);
    // The missing character takes two bytes in UTF-8, so x starts at 2 although it is the second
    // glyph.
    EXPECT_EQ(glyphs[1].text_byte_offset, 2u);
}

TEST(ShapeBufferTest, InvalidUtf8ShapesAsReplacementCharacters) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font));
    // A stray continuation byte, then a truncated three-byte sequence at the end.
    const std::vector<Glyph> glyphs = glyphs_of(ShapeBuffer(layout, "\x80"
                                                                    "a\xE2\x80"));
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0], (Glyph{0, font.pixel_size(), 0, 0, 0}));
    EXPECT_EQ(glyphs[1].glyph_id, font.glyph_for_char(U'a')->glyph_id);
    // The two bytes of the truncated sequence give one glyph, placed at the first of them.
    EXPECT_EQ(glyphs[2], (Glyph{0, font.pixel_size(), 0, 0, 2}));
}

TEST(ShapeBufferTest, LetterSpacingWidensEveryGlyph) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font), std::int16_t{-3});
    const ShapeBuffer shaped(layout, "ab\u00E9");
    for (const Glyph& glyph : shaped.glyphs()) {
        // The spacing is negative, so each advance shrinks by 3; the glyph with id 0 gets it too.
        EXPECT_EQ(glyph.advance, (glyph.glyph_id == 0 ? font.pixel_size() : font.advance) - 3);
    }
}

TEST(ShapeBufferTest, AnEmptyTextHasNoGlyphsAndNoRun) {
    const MonospaceFont font;
    const TextLayout layout(TextFont::of(font));
    const ShapeBuffer shaped(layout, "");
    EXPECT_TRUE(shaped.glyphs().empty());
    EXPECT_TRUE(shaped.text_runs().empty());
}

} // namespace
} // namespace korva
