/*
 * Draws a single buffer line of a gradient into RGB565 pixels. A linear command with slope 0 gives
 * the whole line one colour. With another slope the line is split into the pixels before the ramp,
 * the ramp itself and the pixels after it, and the ramp is stepped per channel in fixed point from
 * the position of its first visible pixel. Radial and conic commands turn each pixel's offset from
 * the centre into a position from 0 to 1 and look up its colour in the stops. Nothing is kept
 * between calls, so a clipped span must work out its own starting position.
 */
#include "renderers/software/gradient_lines.h"

#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"
#include "core/geometry/trigonometry.h"

#include <algorithm>
#include <cmath>

namespace korva {
namespace {

using namespace linear_gradient_flags;

// An 8-bit channel shifted by 15 stays below 2^23, which leaves an int32 room for the sign and for
// the overshoot of the steps.
constexpr std::int32_t FRACTION_BITS = 15;

// The change per pixel of one channel along a slanted ramp of the full width.
std::int32_t slanted_step(std::int32_t from, std::int32_t to, std::int32_t slope,
                          std::int32_t width) {
    // The ramp is width × 255 / slope pixels long, so this is the change divided by that length.
    // With slope 51, width 100 and a change of 250, the ramp takes 500 pixels and the step is
    // 16384, half a channel value per pixel.
    return static_cast<std::int32_t>((std::int64_t{slope} << FRACTION_BITS) * (to - from) /
                                     (std::int64_t{width} * 255));
}

// The change per pixel of a ramp along one axis, whose last pixel (length − 1 steps on) has the
// end colour: rounded up, so that the accumulator lands on the end value or just above it,
// never below.
std::int32_t level_step(std::int32_t from, std::int32_t to, std::int32_t length) {
    // A ramp of one pixel has no step to take, and length − 1 would make the division below one by
    // zero.
    if (length <= 1) {
        return 0;
    }
    const std::int64_t change = std::int64_t{to - from} << FRACTION_BITS;
    const std::int64_t steps = length - 1;
    const std::int64_t quotient = change / steps;
    // Division truncates towards zero, which already rounds a falling ramp up, so only a rising
    // one needs the extra 1. From 0 to 100 over 4 pixels the step is 1092267; three steps give
    // 3276801, which shifts down to 100, where 1092266 would end at 99.
    return static_cast<std::int32_t>(quotient + (quotient * steps < change ? 1 : 0));
}

// One channel along the ramp, in fixed point with 15 fractional bits.
struct ChannelRamp {
    std::int32_t value;
    std::int32_t step;

    // position counts pixels from the ramp's start, so a span that begins in the middle of the
    // ramp gets the value that stepping there would have reached.
    ChannelRamp(std::int32_t from, std::int32_t step_per_pixel, std::int64_t position)
        : value(static_cast<std::int32_t>((std::int64_t{from} << FRACTION_BITS) +
                                          step_per_pixel * position))
        , step(step_per_pixel) {}
    std::int32_t next() {
        const std::int32_t current = value;
        value += step;
        return current;
    }
};

void draw_ramp(std::span<Rgb565Pixel> span, PremultipliedRgbaColor from, PremultipliedRgbaColor to,
               std::int32_t slope, std::int32_t width, std::int64_t position) {
    // A horizontal ramp runs over the full width exactly: its last pixel has the end colour.
    const auto step = [slope, width](std::uint8_t a, std::uint8_t b) {
        return slope == 255 ? level_step(a, b, width) : slanted_step(a, b, slope, width);
    };
    ChannelRamp red(from.red, step(from.red, to.red), position);
    ChannelRamp green(from.green, step(from.green, to.green), position);
    ChannelRamp blue(from.blue, step(from.blue, to.blue), position);
    // With both ends opaque the alpha is 255 all along the ramp, so the pixels can be overwritten
    // without reading what is below.
    if (from.alpha == 255 && to.alpha == 255) {
        for (Rgb565Pixel& pixel : span) {
            // The shifts drop the 15 fractional bits together with the low bits RGB565 has no room
            // for: 3 for red and blue, 2 for green. A channel of 255 becomes 31 or 63.
            pixel.value = static_cast<std::uint16_t>((red.next() >> 18) << 11 |
                                                     (green.next() >> 17) << 5 | blue.next() >> 18);
        }
        return;
    }
    ChannelRamp alpha(from.alpha, step(from.alpha, to.alpha), position);
    for (Rgb565Pixel& pixel : span) {
        const auto a = static_cast<std::uint8_t>(alpha.next() >> FRACTION_BITS);
        // Truncation in the accumulators may put a channel one above alpha; premultiplied
        // colours never are.
        const auto channel = [a](ChannelRamp& ramp) {
            return static_cast<std::uint8_t>(
                std::min<std::int32_t>(ramp.next() >> FRACTION_BITS, a));
        };
        const std::uint8_t r = channel(red);
        const std::uint8_t g = channel(green);
        const std::uint8_t b = channel(blue);
        pixel.blend({r, g, b, a});
    }
}

// Cuts the pixels from begin to end out of the span. Both may lie outside it or be in the wrong
// order: begin is clamped first and end never falls below it, so such a range comes out shortened
// or empty. For 10 pixels, −3 to 4 gives the first four and 12 to 20 gives none.
std::span<Rgb565Pixel> pixels_between(std::span<Rgb565Pixel> span, std::int64_t begin,
                                      std::int64_t end) {
    const auto length = static_cast<std::int64_t>(span.size());
    begin = std::clamp<std::int64_t>(begin, 0, length);
    end = std::clamp<std::int64_t>(end, begin, length);
    return span.subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

void draw_slanted_gradient(const PhysicalRectI16& rect, const LinearGradientCommand& command,
                           std::span<Rgb565Pixel> span, std::int16_t x_offset, std::int32_t height,
                           std::int32_t line) {
    // The slope must not be 0, since it divides below; the caller handles that case and has also
    // ruled out a height of 0.
    const std::int32_t slope = command.slope;
    const std::int32_t width = rect.width() + command.left_clip + command.right_clip;
    if (width == 0) {
        fatal("attempt to divide by zero");
    }
    const bool from_top_left = (command.flags & FROM_TOP_LEFT) != 0;
    // The ramp position of the span's first pixel: the ramp's start moves right by
    // (255 − slope) × width / (slope × height) pixels per line down (or up).
    const std::int64_t shift = from_top_left
                                   ? std::int64_t{line} * (255 - slope) * width
                                   : std::int64_t{width} * (255 - slope) * (height - line);
    const std::int64_t start = command.left_clip + x_offset + shift / (slope * height);
    const std::int64_t length = std::int64_t{width} * 255 / slope;

    // Without FROM_TOP_LEFT the ramp runs from the end colour to the start colour.
    const PremultipliedRgbaColor first = from_top_left ? command.start_color : command.end_color;
    const PremultipliedRgbaColor last = from_top_left ? command.end_color : command.start_color;
    // The fill flags belong to the colours, not to the sides. When the colours are exchanged, the
    // pixels on the left take the end colour, so FILL_AFTER decides about them.
    const bool fill_before = (command.flags & (from_top_left ? FILL_BEFORE : FILL_AFTER)) != 0;
    const bool fill_after = (command.flags & (from_top_left ? FILL_AFTER : FILL_BEFORE)) != 0;

    // These are indices into the span: the pixel at ramp position 0 and the one just past the
    // ramp. Either can lie outside the span, which pixels_between cuts off.
    const std::int64_t ramp_begin = -start;
    const std::int64_t ramp_end = length - start;
    if (fill_before) {
        Rgb565Pixel::blend_slice(pixels_between(span, 0, ramp_begin), first);
    }
    const std::span<Rgb565Pixel> ramp = pixels_between(span, ramp_begin, ramp_end);
    if (!ramp.empty()) {
        // If the ramp begins inside the span this is 0; if it began further left, it is start.
        const std::int64_t position = start + (ramp.data() - span.data());
        draw_ramp(ramp, first, last, slope, width, position);
    }
    if (fill_after) {
        // A negative width would put ramp_end before ramp_begin; taking the larger keeps this part
        // from overlapping the one filled before the ramp.
        Rgb565Pixel::blend_slice(pixels_between(span, std::max(ramp_begin, ramp_end), span.size()),
                                 last);
    }
}

std::uint8_t channel_between(std::uint8_t a, std::uint8_t b, float f) {
    const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * f;
    return saturating_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

} // namespace

void draw_linear_gradient(const PhysicalRectI16& rect, std::int16_t y,
                          const LinearGradientCommand& command, std::span<Rgb565Pixel> span,
                          std::int16_t x_offset) {
    const std::int32_t height = command.top_clip + rect.height() + command.bottom_clip;
    if (height == 0) {
        fatal("attempt to divide by zero");
    }
    // Counted from the top of the band, not of the drawn rectangle, so a clipped rectangle
    // continues the same ramp. It is negative above the band.
    const std::int32_t line = y - rect.min_y() + command.top_clip;
    if (command.slope != 0) {
        draw_slanted_gradient(rect, command, span, x_offset, height, line);
        return;
    }
    // The band's first line has the start colour and its last line the end colour.
    if ((line < 0 && (command.flags & FILL_BEFORE) == 0) ||
        (line >= height && (command.flags & FILL_AFTER) == 0)) {
        return;
    }
    const std::int32_t a = height > 1 ? line * 255 / (height - 1) : 0;
    // Lines outside the band that passed the flag check are clamped to 0 or 255 here.
    Rgb565Pixel::blend_slice(
        span, interpolate_color(static_cast<std::uint32_t>(std::clamp<std::int32_t>(a, 0, 255)),
                                command.start_color, command.end_color));
}

Color gradient_color_at(std::span<const GradientStop> stops, float t) {
    Color color = stops.empty() ? Color{} : stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const GradientStop& p1 = stops[i - 1];
        const GradientStop& p2 = stops[i];
        // Both ends are included, so at a position shared by several stops the earliest matching
        // pair decides. For stops at 0.2 and 0.6, t = 0.3 gives f = 0.25; two stops at one
        // position would give 0 / 0, hence the 0.
        if (p1.position <= t && t <= p2.position) {
            const float f =
                p1.position == p2.position ? 0.0f : (t - p1.position) / (p2.position - p1.position);
            return {channel_between(p1.color.red, p2.color.red, f),
                    channel_between(p1.color.green, p2.color.green, f),
                    channel_between(p1.color.blue, p2.color.blue, f),
                    channel_between(p1.color.alpha, p2.color.alpha, f)};
        }
        // Remembers the last stop passed, which is the answer when no later pair contains t.
        if (t > p2.position) {
            color = p2.color;
        }
    }
    return color;
}

void draw_radial_gradient(const PhysicalRectI16& rect, std::int16_t y,
                          const RadialGradientCommand& command, std::span<Rgb565Pixel> span,
                          std::int16_t x_offset) {
    const std::span<const GradientStop> stops = command.stops.as_slice();
    if (stops.empty()) {
        return;
    }
    constexpr float smallest_radius = 1.1920929e-7f;
    // A zero radius would make the centre 0 / 0. NaN fails the first comparison and is caught by
    // being unequal to itself.
    const float radius = command.radius < smallest_radius || command.radius != command.radius
                             ? smallest_radius
                             : command.radius;
    const float dy = static_cast<float>(y - rect.min_y()) - command.center_y;
    for (std::size_t i = 0; i < span.size(); ++i) {
        const float dx =
            static_cast<float>(x_offset + static_cast<std::int32_t>(i)) - command.center_x;
        // With radius 50, an offset of (15, 20) is 25 pixels away and gives 0.5. Everything beyond
        // the radius takes the colour at 1.
        const float t = std::clamp(std::sqrt(dx * dx + dy * dy) / radius, 0.0f, 1.0f);
        span[i].blend(PremultipliedRgbaColor::from_color(gradient_color_at(stops, t)));
    }
}

void draw_conic_gradient(const PhysicalRectI16& rect, std::int16_t y,
                         const ConicGradientCommand& command, std::span<Rgb565Pixel> span,
                         std::int16_t x_offset) {
    const std::span<const GradientStop> stops = command.stops.as_slice();
    if (stops.empty()) {
        return;
    }
    constexpr float quarter_turn = 1.5707964f;
    constexpr float full_turn = 6.2831855f;
    const float dy = static_cast<float>(y - rect.min_y()) - command.center_y;
    for (std::size_t i = 0; i < span.size(); ++i) {
        const float dx =
            static_cast<float>(x_offset + static_cast<std::int32_t>(i)) - command.center_x;
        // 0 points up and angles grow clockwise on screen, where y grows downwards.
        float angle = atan2_f32(dy, dx) + quarter_turn;
        // The sum runs from about −¼ to ¾ of a turn, so the upper left quadrant comes out negative
        // and is moved up by a full turn. Right of the centre gives 0.25, below it 0.5 and left of
        // it 0.75.
        if (angle < 0) {
            angle += full_turn;
        } else if (angle >= full_turn) {
            angle -= full_turn;
        }
        span[i].blend(
            PremultipliedRgbaColor::from_color(gradient_color_at(stops, angle / full_turn)));
    }
}

} // namespace korva
