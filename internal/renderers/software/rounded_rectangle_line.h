// One line of an anti-aliased rounded rectangle with a border. Positions along the line are
// kept in 1/16 pixel; each corner costs a few integer square roots per line, none per pixel.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/rgb565_pixel.h"
#include "renderers/software/rounded_rectangle.h"

#include <cstdint>
#include <span>

namespace korva {

// Draws line y of the command over span, whose first pixel lies x_offset pixels right of the
// drawn rectangle's left edge and whose last pixel lies extra_right pixels left of its right
// edge. Pixels outside the span are never touched.
void draw_rounded_rectangle_line(const PhysicalRectI16& rect, std::int16_t y,
                                 const RoundedRectangle& command, std::span<Rgb565Pixel> span,
                                 std::int16_t x_offset, std::int16_t extra_right);

} // namespace korva
