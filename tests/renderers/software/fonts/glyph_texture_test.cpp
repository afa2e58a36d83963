/*
 * Checks how a glyph of a hand-made bitmap font becomes a texture ready to draw. The tests pick a
 * size, ask for a glyph at a pen position in a colour, and examine the destination rectangle and
 * the drawing arguments. The letter is a 3 x 5 bitmap stored at size 12, so drawing at 12 keeps
 * its scale and drawing at 24 doubles it.
 */
#include "renderers/software/fonts/glyph_texture.h"
#include "support/hand_made_bitmap_font.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::HandMadeBitmapFont;

// An alpha other than 255 shows that the colour's alpha reaches the drawing arguments.
constexpr Color ink = Color::from_argb_u8(200, 0x47, 0x3F, 0x74);
// Glyph ids are one above the index in the font: id 1 is the glyph that glyph(0, 0) edits below,
// and id 0 gives no texture.
constexpr std::uint16_t LETTER_A = 1;
constexpr std::uint16_t SPACE = 2;

PixelFont at_size(const HandMadeBitmapFont& hand_made, std::int16_t size) {
    return PixelFont(hand_made.font(), hand_made.font().glyphs.ptr[0], size);
}

TEST(GlyphTextureTest, TheBitmapLiesAgainstThePenOnTheBaseline) {
    HandMadeBitmapFont hand_made({});
    struct Case {
        std::int16_t bearing; // 1/64 pixel
        std::int16_t bottom;  // 1/64 pixel, up positive
        PhysicalPointI16 top_left;
    };
    // With the pen at (100, 50): the left edge at 100 + (x >> 8); the 5 rows end where the
    // bitmap's bottom lies against the baseline. Stored positions are whole pixels.
    const Case cases[] = {
        {64, -128, {101, 47}},
        {0, 0, {100, 45}},
        {-128, 0, {98, 45}},
        {128, 192, {102, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        // In the first case a bearing of 64 is one pixel, so the left edge is 101. A bottom of
        // -128 lies two pixels below the baseline, so the rows end at 52 and start at 52 - 5 = 47.
        hand_made.glyph(0, 0).x = c.bearing;
        hand_made.glyph(0, 0).y = c.bottom;
        const std::optional<GlyphTexture> glyph =
            glyph_texture(at_size(hand_made, 12), LETTER_A, {100, 50}, ink);
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->destination, (PhysicalRectI16{c.top_left, {3, 5}}));
    }
}

TEST(GlyphTextureTest, AnAlphaMapInTheTextColourAtTheFontsScale) {
    const HandMadeBitmapFont hand_made({});
    const std::optional<GlyphTexture> glyph =
        glyph_texture(at_size(hand_made, 12), LETTER_A, {0, 0}, ink);
    ASSERT_TRUE(glyph);
    const DrawTextureArgs& args = glyph->args;
    EXPECT_EQ(args.source.format, TexturePixelFormat::AlphaMap);
    // The texture points into the font's own bitmap without copying it, so the font must outlive
    // the texture.
    EXPECT_EQ(args.source.data.data(), hand_made.font().glyphs.ptr[0].glyph_data.ptr[0].data);
    EXPECT_EQ(args.source.pixel_stride, 3);
    EXPECT_EQ(args.source.width, 3);
    EXPECT_EQ(args.source.height, 5);
    EXPECT_EQ(args.color, ink);
    EXPECT_EQ(args.alpha, 200);
    EXPECT_EQ(args.rotation, 0);
    // The tiling is present even at scale 1, with a step of one source pixel.
    ASSERT_TRUE(args.tiling);
    EXPECT_EQ(args.tiling->source_per_destination_x, 1.0f);
    EXPECT_EQ(args.tiling->source_per_destination_y, 1.0f);
}

TEST(GlyphTextureTest, ADistanceFieldIsSteppedByTheFontsScale) {
    const HandMadeBitmapFont hand_made({.sdf = true});
    const std::optional<GlyphTexture> glyph =
        glyph_texture(at_size(hand_made, 24), LETTER_A, {0, 0}, ink);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->args.source.format, TexturePixelFormat::SignedDistanceField);
    ASSERT_TRUE(glyph->args.tiling);
    // Stored at 12, drawn at 24: half a source pixel per destination pixel.
    EXPECT_EQ(glyph->args.tiling->source_per_destination_x, 0.5f);
    EXPECT_EQ(glyph->args.tiling->source_per_destination_y, 0.5f);
}

TEST(GlyphTextureTest, GlyphsWithoutPixelsGiveNoTexture) {
    const HandMadeBitmapFont hand_made({});
    const PixelFont font = at_size(hand_made, 12);
    // The space is a glyph of the font but has no bitmap; callers must expect an empty result.
    EXPECT_FALSE(glyph_texture(font, SPACE, {0, 0}, ink));
    EXPECT_FALSE(glyph_texture(font, 0, {0, 0}, ink));
}

} // namespace
} // namespace korva
