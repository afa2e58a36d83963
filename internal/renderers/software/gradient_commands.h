// The gradient commands, in buffer pixels. A linear gradient is drawn as one command per pair
// of consecutive stops, each covering its band of the shape; radial and conic gradients are one
// command each and carry their own copy of the stops.
#pragma once

#include "core/base/shared_vector.h"
#include "core/graphics/gradient.h"
#include "renderers/software/premultiplied_rgba_color.h"

#include <cstdint>

namespace korva {

// Flags of a linear gradient command.
namespace linear_gradient_flags {
// The ramp runs from the top-left corner towards the bottom-right one; without it, from the
// bottom-left towards the top-right with the two colours exchanged.
constexpr std::uint8_t FROM_TOP_LEFT = 1;
// Pixels before the ramp take its start colour; otherwise they are left alone.
constexpr std::uint8_t FILL_BEFORE = 2;
// Pixels after the ramp take its end colour; otherwise they are left alone.
constexpr std::uint8_t FILL_AFTER = 4;
} // namespace linear_gradient_flags

// The clip fields place the drawn rectangle inside the band: the band's full width is
// left_clip + width + right_clip and its full height top_clip + height + bottom_clip. They
// are negative where the drawn rectangle reaches beyond the band.
struct LinearGradientCommand {
    PremultipliedRgbaColor start_color;
    PremultipliedRgbaColor end_color;
    std::int16_t left_clip = 0;
    std::int16_t right_clip = 0;
    std::int16_t top_clip = 0;
    std::int16_t bottom_clip = 0;
    // How much the ramp varies horizontally, 0 (only vertically) to 255 (only horizontally).
    std::uint8_t slope = 0;
    std::uint8_t flags = 0;
};

// The centre and the radius are relative to the drawn rectangle's origin.
struct RadialGradientCommand {
    SharedVector<GradientStop> stops;
    float center_x = 0;
    float center_y = 0;
    float radius = 0;
};

struct ConicGradientCommand {
    SharedVector<GradientStop> stops;
    float center_x = 0;
    float center_y = 0;
};

} // namespace korva
