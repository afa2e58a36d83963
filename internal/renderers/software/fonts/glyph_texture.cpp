/*
 * Turns one glyph into a draw request: render_glyph supplies the bitmap and its offsets from the
 * baseline in 1/256 pixel, and the code here places them against the pen and packs them as an
 * unrotated, tiled texture.
 */
#include "renderers/software/fonts/glyph_texture.h"

#include "core/base/numeric_cast.h"

namespace korva {

std::optional<GlyphTexture> glyph_texture(const PixelFont& font, std::uint16_t glyph_id,
                                          PhysicalPointI16 pen, Color color) {
    const std::optional<RenderableGlyph> glyph = font.render_glyph(glyph_id);
    // The zero stride test also guards the division that derives the source height below.
    if (!glyph || glyph->pixel_stride == 0) {
        return std::nullopt;
    }
    // The shift rounds towards minus infinity, so an offset of -1 moves the glyph a whole pixel
    // left.
    const std::int32_t left = std::int32_t{pen.x} + (glyph->x >> 8);
    // Rows count downwards while glyph y counts up: pen y 100, y -512 and height 10 give 100 + 2 -
    // 10 = 92.
    const std::int32_t top = std::int32_t{pen.y} - (glyph->y >> 8) - glyph->height;
    // Every glyph of the font is stepped through at the font's own scale, whatever its size.
    const float step = static_cast<float>(font.scale_delta()) / 256.0f;
    return GlyphTexture{
        .args =
            {
                .source =
                    {
                        .data = glyph->data,
                        .format = glyph->sdf ? TexturePixelFormat::SignedDistanceField
                                             : TexturePixelFormat::AlphaMap,
                        .pixel_stride = glyph->pixel_stride,
                        .width = glyph->pixel_stride,
                        .height = saturating_cast<std::uint16_t>(glyph->data.size() /
                                                                 glyph->pixel_stride),
                    },
                .color = color,
                .alpha = color.alpha,
                .tiling = TextureTiling{step, step, 0, 0},
            },
        .destination = {{saturating_cast<std::int16_t>(left), saturating_cast<std::int16_t>(top)},
                        {glyph->width, glyph->height}},
    };
}

} // namespace korva
