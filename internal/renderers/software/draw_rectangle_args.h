// DrawRectangleArgs: a rectangle with a background brush, a border and corner radii, in buffer
// pixels, as the scene builder hands it to the command processor.
#pragma once

#include "core/graphics/brush.h"

#include <cstdint>

namespace korva {

struct DrawRectangleArgs {
    Brush background;
    Brush border; // only its colour is used
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float top_left_radius = 0;
    float top_right_radius = 0;
    float bottom_right_radius = 0;
    float bottom_left_radius = 0;
    float border_width = 0;
    std::uint8_t rotation = 0; // clockwise quarter turns of the window in the buffer
    std::uint8_t alpha = 255;
};

} // namespace korva
