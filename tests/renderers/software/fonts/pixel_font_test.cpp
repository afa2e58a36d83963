/*
 * Checks what a bitmap font reports at one pixel size: its metrics, the glyph and advance for a
 * character, and the bitmap to draw for a glyph id. Characters become ids first, and the ids are
 * then used to render. Plain bitmaps are used as stored, while distance fields are scaled from
 * their stored size to the wanted one. A text layout on top of a real font shows what happens to
 * characters without a glyph. The death tests break the records or the ranges and expect the
 * program to stop.
 */
#include "core/text/shape_buffer.h"
#include "core/text/text_layout.h"
#include "renderers/software/fonts/match_font.h"
#include "renderers/software/fonts/pixel_font.h"
#include "support/fonts/inter_test_fonts.h"
#include "support/hand_made_bitmap_font.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::HandMadeBitmapFont;

// The set is chosen apart from the size, so a set stored at 12 can be drawn at 24 for the distance
// field tests. The hand-made font must outlive the result.
PixelFont at_size(const HandMadeBitmapFont& hand_made, std::size_t set, std::int16_t size) {
    return PixelFont(hand_made.font(), hand_made.font().glyphs.ptr[set], size);
}

TEST(PixelFontTest, MetricsScaleFontUnitsAndTruncate) {
    // At 12 pixels of 2048 units: ascent 11.6, descent -2.9, height 14.5, x-height 6.4 and cap
    // height 8.7. The height is not ascent - descent once both are truncated.
    const HandMadeBitmapFont hand_made({});
    const PixelFont font = at_size(hand_made, 0, 12);
    EXPECT_EQ(font.ascent(), 11);
    // Truncation goes towards zero, so -2.9 becomes -2 and not -3.
    EXPECT_EQ(font.descent(), -2);
    // The height is truncated from its own value of 14.5. Taking 11 - (-2) from the two results
    // would give 13.
    EXPECT_EQ(font.height(), 14);
    EXPECT_EQ(font.x_height(), 6);
    EXPECT_EQ(font.cap_height(), 8);
}

TEST(PixelFontTest, GlyphIdsAreOneAboveTheIndexAndAdvancesRoundToPixels) {
    // The font is not const here, because the loop writes new advances into its first glyph.
    HandMadeBitmapFont hand_made({});
    struct Case {
        std::int16_t x_advance;
        std::int16_t advance;
    };
    // 415/64 = 6.48 and 416/64 = 6.5: the half pixel rounds up.
    for (const Case c : {Case{450, 7}, Case{415, 6}, Case{416, 7}, Case{0, 0}}) {
        // Advances are stored in 1/64 pixel: 450/64 = 7.03 gives 7.
        hand_made.glyph(0, 0).x_advance = c.x_advance;
        const std::optional<Glyph> glyph = at_size(hand_made, 0, 12).glyph_for_char(U'A');
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->glyph_id, 1);
        EXPECT_EQ(glyph->advance, c.advance) << c.x_advance;
    }
    // The space has index 1 in the glyph data, hence the id 2.
    EXPECT_EQ(at_size(hand_made, 0, 12).glyph_for_char(U' ')->glyph_id, 2);
    // A character missing from the map gives an empty result and not id 0. What to show in its
    // place is left to the caller.
    EXPECT_FALSE(at_size(hand_made, 0, 12).glyph_for_char(U'B'));
    EXPECT_FALSE(at_size(hand_made, 0, 12).glyph_for_char(U'\u00E9'));
}

TEST(PixelFontTest, ADistanceFieldGlyphScalesItsAdvance) {
    const HandMadeBitmapFont hand_made({.sdf = true});
    // 24 * 450 / 12 = 900 sixty-fourths: 14.06 pixels.
    EXPECT_EQ(at_size(hand_made, 0, 24).glyph_for_char(U'A')->advance, 14);
    // The step is the stored size over the wanted one in 1/256: 12/24 gives 128, 12/6 gives 512
    // and 12/12 gives 256.
    EXPECT_EQ(at_size(hand_made, 0, 24).scale_delta(), 128);
    EXPECT_EQ(at_size(hand_made, 0, 6).scale_delta(), 512);
    EXPECT_EQ(at_size(hand_made, 0, 12).scale_delta(), 256);
}

TEST(PixelFontTest, RenderGlyphPlacesTheBitmapAgainstTheBaseline) {
    const HandMadeBitmapFont hand_made({});
    const PixelFont font = at_size(hand_made, 0, 12);
    const std::optional<RenderableGlyph> glyph = font.render_glyph(1);
    ASSERT_TRUE(glyph);
    // Stored positions are in 1/64 pixel and rendered ones in 1/256, hence the factor of 4.
    EXPECT_EQ(glyph->x, HandMadeBitmapFont::GLYPH_X * 4);
    EXPECT_EQ(glyph->width, HandMadeBitmapFont::GLYPH_WIDTH);
    EXPECT_EQ(glyph->height, HandMadeBitmapFont::GLYPH_HEIGHT);
    EXPECT_EQ(glyph->pixel_stride, HandMadeBitmapFont::GLYPH_WIDTH);
    // 3 x 5 pixels at one byte each.
    EXPECT_EQ(glyph->data.size(), 15u);
    EXPECT_FALSE(glyph->sdf);
    // The bitmap's bottom is 2 pixels below the baseline and it is 5 high: its top row is 3
    // pixels above the baseline.
    EXPECT_EQ(-(glyph->y >> 8) - glyph->height, -3);
}

TEST(PixelFontTest, RenderGlyphScalesDistanceFields) {
    const HandMadeBitmapFont hand_made({.sdf = true});
    const std::optional<RenderableGlyph> glyph = at_size(hand_made, 0, 24).render_glyph(1);
    ASSERT_TRUE(glyph);
    // Twice the size: 1 pixel of bearing becomes 2, the 3 x 5 bitmap covers 5 x 9 pixels.
    EXPECT_EQ(glyph->x, 2 * 256);
    // Twice the stored 3 x 5 would be 6 x 10. The expected size is one pixel less each way.
    EXPECT_EQ(glyph->width, 5);
    EXPECT_EQ(glyph->height, 9);
    // The stride stays that of the stored bitmap, since the data itself is not scaled. It must not
    // be taken from the width of 5.
    EXPECT_EQ(glyph->pixel_stride, 3);
    // The flag tells the renderer to read the bytes as distances and not as coverage.
    EXPECT_TRUE(glyph->sdf);
    // Top 6 pixels above the baseline, as 3 source pixels at twice the size.
    EXPECT_EQ(-(glyph->y >> 8) - glyph->height, -6);
}

// Id 0 must be caught before the id is turned into an index, because 0 - 1 is not a valid one. The
// space does have a record, but one without pixels.
TEST(PixelFontTest, NoGlyphAndBlankGlyphsDrawNothing) {
    const HandMadeBitmapFont hand_made({});
    const PixelFont font = at_size(hand_made, 0, 12);
    EXPECT_FALSE(font.render_glyph(0));
    EXPECT_FALSE(font.render_glyph(font.glyph_for_char(U' ')->glyph_id));
}

TEST(PixelFontTest, InterSpaceHasAnAdvanceButNoPixels) {
    const BitmapFont* fonts[] = {&testing::INTER_REGULAR};
    // An empty request means 12 logical pixels and weight 400, which this font has.
    const PixelFont font = match_font(fonts, FontRequest{}, ScaleFactor(1.0f));
    const std::optional<Glyph> space = font.glyph_for_char(U' ');
    ASSERT_TRUE(space);
    EXPECT_GT(space->advance, 0);
    EXPECT_FALSE(font.render_glyph(space->glyph_id));
    const std::optional<RenderableGlyph> a = font.render_glyph(font.glyph_for_char(U'a')->glyph_id);
    ASSERT_TRUE(a);
    // Inter's bitmaps are stored as plain coverage, so there is one byte for each pixel of the
    // drawn size.
    EXPECT_EQ(a->data.size(), std::size_t(a->width) * std::size_t(a->height));
}

TEST(PixelFontTest, AnUnmappedCharacterLeavesOnePixelSize) {
    const BitmapFont* fonts[] = {&testing::INTER_REGULAR};
    FontRequest request;
    request.pixel_size = LogicalLength(14.0f);
    const PixelFont font = match_font(fonts, request, ScaleFactor(1.0f));
    ASSERT_EQ(font.pixel_size(), 14);
    // The layout does not use the pixel font directly but through a TextFont made from it.
    const TextLayout layout(TextFont::of(font));
    const std::int16_t a = font.glyph_for_char(U'a')->advance;
    const std::int16_t b = font.glyph_for_char(U'b')->advance;
    // The accented letter is not in the map. It takes up 14, the pixel size, between the advances
    // of its neighbours, so the text keeps a visible gap.
    EXPECT_EQ(layout.text_size("a\u00E9b", std::nullopt, TextWrap::NoWrap).width, a + 14 + b);
    const ShapeBuffer shaped(layout, "a\u00E9b");
    // The second glyph has id 0, for which render_glyph gives nothing: the gap is measured but not
    // drawn.
    EXPECT_EQ(shaped.glyphs()[1].glyph_id, 0);
}

TEST(PixelFontDeathTest, BrokenGlyphRecordsAreFatal) {
    HandMadeBitmapFont hand_made({});
    // The font is built once and the records are changed afterwards. It still sees the changes,
    // because it refers to the records and does not copy them.
    const PixelFont font = at_size(hand_made, 0, 12);
    // Id 4 is index 3, one past the last of the three glyphs.
    EXPECT_DEATH(font.render_glyph(4), "index out of bounds: the len is 3 but the index is 3");
    // Entry 1 of the character map is the one for the letter A, after the space.
    hand_made.character_map()[1].glyph_index = 7;
    EXPECT_DEATH(font.glyph_for_char(U'A'), "index out of bounds: the len is 3 but the index is 7");
    // The id would be 65535 + 1, which does not fit in 16 bits, so this fails on the id and not
    // with the bounds message above.
    hand_made.character_map()[1].glyph_index = 0xFFFF;
    EXPECT_DEATH(font.glyph_for_char(U'A'), "called `Option::unwrap\\(\\)` on a `None` value");
}

TEST(PixelFontDeathTest, MetricsBeyondI16AreFatal) {
    HandMadeBitmapFont hand_made({});
    // 1.0e7 * 12 / 2048 is about 58594, above the 16-bit limit of 32767.
    hand_made.font().ascent = 1.0e7f;
    EXPECT_DEATH(at_size(hand_made, 0, 12).ascent(),
                 "called `Option::unwrap\\(\\)` on a `None` value");
    const HandMadeBitmapFont sdf({.sdf = true});
    // At a wanted size of 0 the step would be 12 divided by 0, which has no value that fits.
    EXPECT_DEATH(at_size(sdf, 0, 0).scale_delta(),
                 "called `Option::unwrap\\(\\)` on a `None` value");
}

} // namespace
} // namespace korva
