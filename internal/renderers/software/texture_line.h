// One line of a texture: the source is walked in 8.8 fixed point, wrapping at its edges so that
// tiled images repeat, and each pixel is converted from its format and blended.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/rgb565_pixel.h"
#include "renderers/software/scene_texture.h"

#include <cstdint>
#include <span>

namespace korva {

// Draws line y of the texture over span, whose first pixel lies x_offset pixels right of the
// drawn rectangle's left edge. The texture's data must cover its source size (checked when the
// command is made).
void draw_texture_line(const PhysicalRectI16& rect, std::int16_t y, const SceneTexture& texture,
                       std::span<Rgb565Pixel> span, std::int16_t x_offset);

} // namespace korva
