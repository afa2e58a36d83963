#include "renderers/software/rounded_rectangle_line.h"

#include "core/base/fatal.h"
#include "renderers/software/isqrt.h"

#include <algorithm>
#include <optional>

namespace korva {
namespace {

// A count of whole pixels as a position in 1/16 pixel. Positions are never negative; a
// negative input means the command's geometry is broken.
[[gnu::always_inline]] inline std::int32_t sixteenths(std::int32_t pixels) {
    if (pixels < 0) {
        fatal_fmt("Overflow ", pixels);
    }
    return pixels * 16;
}

// Pixel indices from 1/16-pixel positions; arithmetic shifts floor negative values too.
std::int32_t floor_pixel(std::int32_t position) {
    return position >> 4;
}
std::int32_t ceil_pixel(std::int32_t position) {
    return (position + 15) >> 4;
}

// Where one side of the shape crosses this line, measured inwards from that side's edge: the
// outer edge rises from `t_out` to `u_out`, the inner edge of the border from `m_in` to `u_in`.
struct SideEdges {
    std::int32_t t_out = 0;
    std::int32_t u_out = 0;
    std::int32_t m_in = 0;
    std::int32_t u_in = 0;
};

// How far inside the corner's bounding edge, r from its centre, a circle of this extent squared
// crosses the line.
[[gnu::always_inline]] inline std::int32_t from_edge(std::int64_t r, std::int64_t extent_squared) {
    return static_cast<std::int32_t>(r - isqrt(extent_squared));
}

[[gnu::always_inline]] inline SideEdges side_edges(std::optional<std::int16_t> radius,
                                                   std::int32_t v16, std::int32_t border16) {
    if (!radius) {
        return {0, 0, border16, border16};
    }
    // The line covers the heights o − 16 to o above the corner's centre; the circle's extent
    // at both bounds the anti-aliased ramp.
    const std::int64_t r = sixteenths(*radius);
    const std::int64_t o = r - v16;
    const std::int64_t inner = std::max<std::int64_t>(r - border16, 0);
    const std::int64_t near = (o - 16) * (o - 16);
    const std::int64_t far = o * o;
    return {from_edge(r, r * r - near), from_edge(r, r * r - far),
            from_edge(r, inner * inner - near), from_edge(r, inner * inner - far)};
}

// The radius of the left or right corner that this line passes, if any.
std::optional<std::int16_t> corner_on_line(std::int16_t top_radius, std::int16_t bottom_radius,
                                           std::optional<std::int16_t> uniform, std::int32_t top,
                                           std::int32_t bottom, std::int32_t v) {
    if (uniform) {
        return v < *uniform ? uniform : std::nullopt;
    }
    if (top < top_radius) {
        return top_radius;
    }
    if (bottom < bottom_radius) {
        return bottom_radius;
    }
    return std::nullopt;
}

class LinePainter {
public:
    LinePainter(std::span<Rgb565Pixel> span, RoundedRectangleLineFills& fills)
        : span_(span)
        , length_(static_cast<std::int32_t>(span.size()))
        , fills_(fills) {
        fills_.count = 0;
        fills_.only_fills = true;
    }

    // Pixels from begin up to end, both clamped to the span.
    [[gnu::always_inline]] void fill(std::int32_t begin, std::int32_t end,
                                     PremultipliedRgbaColor color) {
        begin = std::max<std::int32_t>(begin, 0);
        end = std::min(end, length_);
        if (begin < end) {
            fills_.add(begin, end, color);
            Rgb565Pixel::blend_slice({span_.data() + begin, span_.data() + end}, color);
        }
    }

    // The pixels an edge running from `from` to `to` (1/16 pixel) passes through, with the
    // coverage to the right of the edge (0 to 255) handed to color_at.
    template <typename ColorAt>
    void ramp(std::int32_t from, std::int32_t to, ColorAt color_at) {
        const std::int32_t width = to - from + 16;
        const std::int32_t begin = std::max<std::int32_t>(floor_pixel(from), 0);
        const std::int32_t end = std::min(ceil_pixel(to), length_);
        if (begin < end) {
            fills_.only_fills = false;
        }
        for (std::int32_t i = begin; i < end; ++i) {
            const std::int32_t alpha =
                std::min<std::int32_t>(256 * (16 * (i + 1) - from) / width, 255);
            span_[static_cast<std::size_t>(i)].blend(color_at(static_cast<std::uint32_t>(alpha)));
        }
    }

private:
    std::span<Rgb565Pixel> span_;
    std::int32_t length_;
    RoundedRectangleLineFills& fills_;
};

// Where the line lies in the shape: its distances from the top and bottom edges and the corners
// it passes.
struct LinePlace {
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t v = 0;
    std::optional<std::int16_t> left_corner;
    std::optional<std::int16_t> right_corner;
};

LinePlace place_of_line(const PhysicalRectI16& rect, std::int16_t y,
                        const RoundedRectangle& command) {
    LinePlace place;
    place.top = y - rect.min_y() + command.top_clip;
    place.bottom = rect.max_y() - y + command.bottom_clip - 1;
    place.v = std::min(place.top, place.bottom);
    const PhysicalBorderRadiusI16& radius = command.radius;
    const std::optional<std::int16_t> uniform = radius.as_uniform();
    place.left_corner = corner_on_line(radius.top_left, radius.bottom_left, uniform, place.top,
                                       place.bottom, place.v);
    place.right_corner = corner_on_line(radius.top_right, radius.bottom_right, uniform, place.top,
                                        place.bottom, place.v);
    return place;
}

// Draws the line and records its fills.
void draw_line(const LinePlace& place, const RoundedRectangle& command, std::span<Rgb565Pixel> span,
               std::int16_t x_offset, std::int16_t extra_right, RoundedRectangleLineFills& fills) {
    const std::int32_t border = command.width;
    const std::int32_t v = place.v;
    const std::int32_t v16 = sixteenths(v);
    const std::int32_t border16 = sixteenths(border);
    const std::optional<std::int16_t> left_corner = place.left_corner;
    const std::optional<std::int16_t> right_corner = place.right_corner;
    const SideEdges left = side_edges(left_corner, v16, border16);
    // Corners of one radius cross the line alike: their roots are taken once.
    const SideEdges right =
        right_corner == left_corner ? left : side_edges(right_corner, v16, border16);

    // Left positions relative to the span's first pixel; right ones mirrored from the shape's
    // right edge, which lies `shape_right` from the same pixel. Either may lie before that
    // pixel, when the span starts inside an edge: the ramps keep their full width, so that
    // the span gets the coverage the whole line gives it.
    const std::int32_t x0 = sixteenths(x_offset + command.left_clip);
    const std::int32_t shape_right =
        sixteenths(static_cast<std::int32_t>(span.size()) + extra_right + command.right_clip);
    const auto mirrored = [shape_right](std::int32_t from_edge) { return shape_right - from_edge; };
    const std::int32_t left_t_out = left.t_out - x0;
    const std::int32_t left_u_out = left.u_out - x0;
    const std::int32_t left_m_in = left.m_in - x0;
    const std::int32_t left_u_in = left.u_in - x0;
    const std::int32_t right_t_out = mirrored(right.t_out);
    const std::int32_t right_u_out = mirrored(right.u_out);
    const std::int32_t right_m_in = mirrored(right.m_in);
    const std::int32_t right_u_in = mirrored(right.u_in);

    const PremultipliedRgbaColor border_color = command.border_color;
    const PremultipliedRgbaColor inner_color = command.inner_color;
    const PremultipliedRgbaColor edge_color = border > 0 ? border_color : inner_color;
    LinePainter painter(span, fills);

    painter.ramp(left_t_out, left_u_out,
                 [edge_color](std::uint32_t alpha) { return edge_color.scaled(alpha); });
    if (v < border) {
        // The top or bottom band of the border.
        painter.fill(ceil_pixel(left_u_out), floor_pixel(right_u_out), border_color);
    } else {
        if (border > 0) {
            painter.fill(ceil_pixel(left_u_out), floor_pixel(left_m_in), border_color);
            painter.ramp(left_m_in, left_u_in, [=](std::uint32_t alpha) {
                return interpolate_color(alpha, border_color, inner_color);
            });
        }
        if (inner_color.alpha != 0) {
            painter.fill(ceil_pixel(left_u_in), floor_pixel(right_u_in), inner_color);
        }
        if (border > 0) {
            painter.ramp(right_u_in, right_m_in, [=](std::uint32_t alpha) {
                return interpolate_color(alpha, inner_color, border_color);
            });
            painter.fill(ceil_pixel(right_m_in), floor_pixel(right_u_out), border_color);
        }
    }
    painter.ramp(right_u_out, right_t_out,
                 [edge_color](std::uint32_t alpha) { return edge_color.scaled(255 - alpha); });
}

} // namespace

void RoundedRectangleLineFills::add(std::int32_t begin, std::int32_t end,
                                    PremultipliedRgbaColor color) {
    if (count < MAX_COUNT) {
        fills[count++] = {begin, end, color};
    } else {
        only_fills = false;
    }
}

RoundedRectangleLines::RoundedRectangleLines(const PhysicalRectI16& rect,
                                             const RoundedRectangle& command)
    : rect_(rect)
    , command_(command)
    , top_straight_(std::max(command.radius.top_left, command.radius.top_right))
    , bottom_straight_(std::max(command.radius.bottom_left, command.radius.bottom_right)) {}

// A line passes no corner when it lies below both top corners and above both bottom ones:
// where corner_on_line finds none on either side.
[[gnu::always_inline]] inline bool RoundedRectangleLines::straight(std::int16_t y) const {
    const std::int32_t top = y - rect_.min_y() + command_.top_clip;
    const std::int32_t bottom = rect_.max_y() - y + command_.bottom_clip - 1;
    return top >= top_straight_ && bottom >= bottom_straight_;
}

[[gnu::always_inline]] inline bool RoundedRectangleLines::in_border_band(std::int16_t y) const {
    const std::int32_t top = y - rect_.min_y() + command_.top_clip;
    const std::int32_t bottom = rect_.max_y() - y + command_.bottom_clip - 1;
    return std::min(top, bottom) < command_.width;
}

bool RoundedRectangleLines::draw(std::int16_t y, std::span<Rgb565Pixel> span, std::int16_t x_offset,
                                 std::int16_t extra_right) {
    if (command_.width < 0) {
        return false;
    }
    draw_line(place_of_line(rect_, y, command_), command_, span, x_offset, extra_right, fills_);
    return fills_.only_fills && straight(y);
}

std::int16_t RoundedRectangleLines::straight_run_end(std::int16_t y, std::int16_t line_end) const {
    const bool band = in_border_band(y);
    std::int16_t end = y;
    while (end < line_end && straight(end) && in_border_band(end) == band) {
        ++end;
    }
    return end;
}

void RoundedRectangleLines::repeat(std::span<Rgb565Pixel> span) const {
    for (std::size_t i = 0; i < fills_.count; ++i) {
        const RoundedRectangleLineFills::Fill& fill = fills_.fills[i];
        Rgb565Pixel::blend_slice({span.data() + fill.begin, span.data() + fill.end}, fill.color);
    }
}

void draw_rounded_rectangle_line(const PhysicalRectI16& rect, std::int16_t y,
                                 const RoundedRectangle& command, std::span<Rgb565Pixel> span,
                                 std::int16_t x_offset, std::int16_t extra_right) {
    RoundedRectangleLines(rect, command).draw(y, span, x_offset, extra_right);
}

} // namespace korva
