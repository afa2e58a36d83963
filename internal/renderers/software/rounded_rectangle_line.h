// One line of an anti-aliased rounded rectangle with a border. Positions along the line are
// kept in 1/16 pixel; each corner costs a few integer square roots per line, none per pixel.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/rgb565_pixel.h"
#include "renderers/software/rounded_rectangle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

// The lines of one command, drawn in turn: each as draw_rounded_rectangle_line draws it, but a
// line between the corners over the same span as the straight line before it repeats that
// line's fills instead of working the shape out again.
class RoundedRectangleLines {
public:
    RoundedRectangleLines(const PhysicalRectI16& rect, const RoundedRectangle& command)
        : rect_(rect)
        , command_(command) {}

    void draw(std::int16_t y, std::span<Rgb565Pixel> span, std::int16_t x_offset,
              std::int16_t extra_right);

private:
    // What a straight line's pixels depend on besides the command.
    struct StraightLine {
        std::int32_t length;
        std::int16_t x_offset;
        std::int16_t extra_right;
        bool in_border_band;

        bool operator==(const StraightLine&) const = default;
    };

    const PhysicalRectI16& rect_;
    const RoundedRectangle& command_;
    std::optional<StraightLine> straight_;
    RoundedRectangleLineFills fills_;
};

} // namespace korva
