// One line of an anti-aliased rounded rectangle with a border. Positions along the line are
// kept in 1/16 pixel; each corner costs a few integer square roots per line, none per pixel.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/rgb565_pixel.h"
#include "renderers/software/rounded_rectangle.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva {

// Draws line y of the command over span, whose first pixel lies x_offset pixels right of the
// drawn rectangle's left edge and whose last pixel lies extra_right pixels left of its right
// edge. Pixels outside the span are never touched.
void draw_rounded_rectangle_line(const PhysicalRectI16& rect, std::int16_t y,
                                 const RoundedRectangle& command, std::span<Rgb565Pixel> span,
                                 std::int16_t x_offset, std::int16_t extra_right);

// The fills a line was painted with, clamped to its span, when nothing else painted it: what a
// line of the same shape paints again.
struct RoundedRectangleLineFills {
    static constexpr std::size_t MAX_COUNT = 3;
    struct Fill {
        std::int32_t begin = 0;
        std::int32_t end = 0;
        PremultipliedRgbaColor color;
    };

    void add(std::int32_t begin, std::int32_t end, PremultipliedRgbaColor color);

    Fill fills[MAX_COUNT] = {};
    std::size_t count = 0;
    bool only_fills = true; // no ramp painted a pixel, and every fill was kept
};

// The lines of one command. A line that passes no corner depends on its place only through
// whether it lies in the top or bottom band of the border, so the straight lines after it in the
// same band and over the same span paint what it painted: they repeat its fills instead of
// working the shape out again.
class RoundedRectangleLines {
public:
    RoundedRectangleLines(const PhysicalRectI16& rect, const RoundedRectangle& command);

    // Draws line y as draw_rounded_rectangle_line does. True when the lines after it up to
    // straight_run_end may repeat it.
    bool draw(std::int16_t y, std::span<Rgb565Pixel> span, std::int16_t x_offset,
              std::int16_t extra_right);
    // The end of the run of lines from y on, before line_end, that pass no corner and lie in
    // the border's band exactly where line y does.
    std::int16_t straight_run_end(std::int16_t y, std::int16_t line_end) const;
    // Paints what the last line draw answered true for painted, over a span of the same length
    // and place.
    void repeat(std::span<Rgb565Pixel> span) const;

private:
    bool straight(std::int16_t y) const;
    bool in_border_band(std::int16_t y) const;

    const PhysicalRectI16& rect_;
    const RoundedRectangle& command_;
    // The lines below both top corners and above both bottom ones.
    std::int32_t top_straight_ = 0;
    std::int32_t bottom_straight_ = 0;
    RoundedRectangleLineFills fills_;
};

} // namespace korva
