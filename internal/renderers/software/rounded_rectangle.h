// RoundedRectangle: the command for a rectangle with corner radii and a border, in buffer
// pixels. The command is drawn over a rectangle that may be only part of the full shape; the
// clip fields say how much of the shape lies outside it on each side.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/premultiplied_rgba_color.h"

#include <cstdint>

namespace korva {

struct RoundedRectangle {
    PhysicalBorderRadiusI16 radius; // top-left, top-right, bottom-right, bottom-left
    std::int16_t width = 0;         // of the border; negative draws nothing
    PremultipliedRgbaColor border_color;
    PremultipliedRgbaColor inner_color;
    std::int16_t left_clip = 0;
    std::int16_t right_clip = 0;
    std::int16_t top_clip = 0;
    std::int16_t bottom_clip = 0;
};

} // namespace korva
