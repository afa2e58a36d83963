// How a glyph of a bitmap font becomes a texture command: where its bitmap lies against the
// pen position on the baseline, and the alpha map (a distance field for distance-field fonts)
// stepped through by the font's scale.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "renderers/software/draw_texture_args.h"
#include "renderers/software/fonts/pixel_font.h"

#include <cstdint>
#include <optional>

namespace korva {

struct GlyphTexture {
    // Unrotated; the rotation is the caller's.
    DrawTextureArgs args;
    // The glyph's pixels, in the pen's coordinates: the left edge at pen x + (x >> 8), the top
    // row at baseline - (y >> 8) - height.
    PhysicalRectI16 destination;
};

// None for a glyph without pixels: id 0 (a character the font lacks) and blank glyphs such as
// the space. color is drawn with the given alpha.
std::optional<GlyphTexture> glyph_texture(const PixelFont& font, std::uint16_t glyph_id,
                                          PhysicalPointI16 pen, Color color);

} // namespace korva
