// One line of a linear, radial or conic gradient. The linear ramp is integer arithmetic with
// fixed-point accumulators; the radial and conic ones work in floating point per pixel
// (the square root, exact on every target, and our own arc tangent, the same on every target).
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/gradient.h"
#include "renderers/software/gradient_commands.h"
#include "renderers/software/rgb565_pixel.h"

#include <cstdint>
#include <span>

namespace korva {

// Each draws line y of the command over span, whose first pixel lies x_offset pixels right of
// the drawn rectangle's left edge.
void draw_linear_gradient(const PhysicalRectI16& rect, std::int16_t y,
                          const LinearGradientCommand& command, std::span<Rgb565Pixel> span,
                          std::int16_t x_offset);
void draw_radial_gradient(const PhysicalRectI16& rect, std::int16_t y,
                          const RadialGradientCommand& command, std::span<Rgb565Pixel> span,
                          std::int16_t x_offset);
void draw_conic_gradient(const PhysicalRectI16& rect, std::int16_t y,
                         const ConicGradientCommand& command, std::span<Rgb565Pixel> span,
                         std::int16_t x_offset);

// The colour at position t (0 to 1) of the stops, interpolated per channel without
// premultiplication; before the first stop its colour, after the last one the last colour.
Color gradient_color_at(std::span<const GradientStop> stops, float t);

} // namespace korva
