// SceneTexture: the command that samples a texture into the buffer. Positions and steps are
// fixed point: `dx` and `dy` are source pixels per destination pixel in 8.8, `off_x` and
// `off_y` the source position of the first destination pixel in 1/16 pixel, all measured along
// the source's own axes whatever the rotation.
#pragma once

#include "core/graphics/color.h"
#include "core/graphics/texture_pixel_format.h"

#include <cstdint>
#include <span>

namespace korva {

struct SceneTextureExtra {
    // 0xAARRGGBB; the colour of alpha maps and distance fields, and of a colorized image. An
    // alpha of 0 means none.
    std::uint32_t color = 0;
    std::uint16_t dx = 256;
    std::uint16_t dy = 256;
    std::uint16_t off_x = 0;
    std::uint16_t off_y = 0;
    std::uint8_t alpha = 255;
    // Clockwise quarter turns of the image in the buffer, 0 to 3.
    std::uint8_t rotation = 0;
};

struct SceneTexture {
    // Starts at the first source pixel; `source_width` × `source_height` pixels with
    // `pixel_stride` pixels per line (plus the trailing byte of a distance field).
    std::span<const std::uint8_t> data;
    std::uint16_t pixel_stride = 0;
    TexturePixelFormat format = TexturePixelFormat::Rgb;
    std::uint16_t source_width = 0;
    std::uint16_t source_height = 0;
    SceneTextureExtra extra;

    Color color() const { return Color::from_argb_encoded(extra.color); }
};

} // namespace korva
