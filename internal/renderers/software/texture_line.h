// One line of a texture: the source is walked in 8.8 fixed point, wrapping at its edges so that
// tiled images repeat, and each pixel is converted from its format and blended.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/rgb565_pixel.h"
#include "renderers/software/scene_texture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korva {

// Draws line y of the texture over span, whose first pixel lies x_offset pixels right of the
// drawn rectangle's left edge. The texture's data must cover its source size (checked when the
// command is made).
void draw_texture_line(const PhysicalRectI16& rect, std::int16_t y, const SceneTexture& texture,
                       std::span<Rgb565Pixel> span, std::int16_t x_offset);

// The common case of glyphs and icons: a texture unrotated, at 1:1 and with the whole rectangle
// inside its source. Its lines are found once per command, and each line of the rectangle is
// then what draw_texture_line draws, from the line's first source pixel on.
class UnscaledTexture {
public:
    // None for any other texture, which draw_texture_line draws.
    static std::optional<UnscaledTexture> of(const PhysicalRectI16& rect,
                                             const SceneTexture& texture);

    // Line y of the rectangle over span, x_offset pixels right of the rectangle's left edge.
    void draw_line(std::int16_t y, std::span<Rgb565Pixel> span, std::int16_t x_offset) const;

private:
    UnscaledTexture() = default;

    TexturePixelFormat format_ = TexturePixelFormat::Rgb;
    std::int16_t top_ = 0;
    std::size_t row_bytes_ = 0;
    std::size_t pixel_bytes_ = 0;
    const std::uint8_t* first_ = nullptr; // the source pixel of the rectangle's top left
    Color color_;
};

} // namespace korva
