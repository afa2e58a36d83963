// PixelFont: a bitmap font at the one stored size a text is drawn in. It answers the glyph
// lookup and the metrics text layout needs, in whole physical pixels, and turns a glyph into
// the alpha map the texture path draws. Bitmap glyphs are drawn at their stored size, never
// scaled; only distance-field fonts render at another size than the one stored.
#pragma once

#include "core/rendering/bitmap_font.h"
#include "core/text/glyph.h"

#include <cstdint>
#include <optional>
#include <span>

namespace korva {

// A glyph ready to be drawn as a texture.
struct RenderableGlyph {
    std::span<const std::uint8_t> data;
    // From the glyph's origin on the baseline, in 1/256 destination pixel: x to the left edge, y
    // up to the bottom edge. The top row is drawn at baseline - (y >> 8) - height.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The size drawn, in destination pixels.
    std::int16_t width = 0;
    std::int16_t height = 0;
    // Bytes per source row: the bitmap's width.
    std::uint16_t pixel_stride = 0;
    bool sdf = false;
};

class PixelFont {
public:
    // glyphs is one of the font's glyph sets.
    PixelFont(const BitmapFont& font, const BitmapGlyphs& glyphs, std::int16_t pixel_size)
        : font_(&font)
        , glyphs_(&glyphs)
        , pixel_size_(pixel_size) {}

    const BitmapFont& bitmap_font() const { return *font_; }
    const BitmapGlyphs& glyphs() const { return *glyphs_; }
    std::int16_t pixel_size() const { return pixel_size_; }

    // The glyph id is the glyph index + 1, so that 0 means none; the advance is rounded to
    // whole pixels. None for a character outside the character map.
    std::optional<Glyph> glyph_for_char(char32_t c) const;

    std::int16_t ascent() const;
    std::int16_t descent() const;
    std::int16_t height() const;
    std::int16_t x_height() const;
    std::int16_t cap_height() const;

    // Source pixels per destination pixel in 8.8 fixed point: 256 for bitmap fonts.
    std::uint16_t scale_delta() const;

    // None for glyph id 0 and for blank glyphs such as the space.
    std::optional<RenderableGlyph> render_glyph(std::uint16_t glyph_id) const;

private:
    // A metric in font units at this pixel size.
    std::int16_t scaled_metric(float font_units) const;

    const BitmapFont* font_;
    const BitmapGlyphs* glyphs_;
    std::int16_t pixel_size_;
};

} // namespace korva
