#include "renderers/software/process_rectangle.h"

#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"
#include "core/geometry/trigonometry.h"
#include "renderers/software/gradient_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace korva {
namespace {

using namespace linear_gradient_flags;

// Alpha times the rectangle's opacity: (a × opacity × 32897) >> 23 is a × opacity / 255.
std::uint8_t faded_alpha(std::uint8_t alpha, std::uint8_t opacity) {
    return static_cast<std::uint8_t>((std::uint32_t{alpha} * opacity * 32897) >> 23);
}

Color faded(Color color, std::uint8_t opacity) {
    if (opacity != 255) {
        color.alpha = faded_alpha(color.alpha, opacity);
    }
    return color;
}

// The border drawn where the background would be: the border over the background.
PremultipliedRgbaColor composite_over(PremultipliedRgbaColor border,
                                      PremultipliedRgbaColor background) {
    const std::uint32_t rest = 255 - border.alpha;
    const auto over = [rest](std::uint8_t top, std::uint8_t below) {
        return static_cast<std::uint8_t>(top + below * rest / 255);
    };
    return {over(border.red, background.red), over(border.green, background.green),
            over(border.blue, background.blue),
            static_cast<std::uint8_t>(background.alpha + border.alpha -
                                      border.alpha * background.alpha / 255)};
}

PhysicalRectI16 to_whole_pixels(const PhysicalRect& rect) {
    const std::optional<PhysicalRectI16> whole = rect.round().try_cast<std::int16_t>();
    if (!whole) {
        fatal("called `Option::unwrap()` on a `None` value");
    }
    return *whole;
}

PhysicalRectI16 rect_from_edges(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
    return {
        {saturating_cast<std::int16_t>(left), saturating_cast<std::int16_t>(top)},
        {saturating_cast<std::int16_t>(right - left), saturating_cast<std::int16_t>(bottom - top)}};
}

void fill_part(ProcessScene& scene, const PhysicalRectI16& part, const PhysicalRectI16& clipped,
               PremultipliedRgbaColor color) {
    if (const std::optional<PhysicalRectI16> visible = part.intersection(clipped)) {
        scene.process_simple_rectangle(*visible, color);
    }
}

// The interior and the four border strips. The strips never overlap, even when the border is
// wider than half the rectangle, so a translucent border is blended once everywhere.
void process_solid_parts(ProcessScene& scene, const PhysicalRectI16& shape,
                         const PhysicalRectI16& clipped, std::int32_t border,
                         PremultipliedRgbaColor background, PremultipliedRgbaColor border_color) {
    const std::int32_t left = shape.min_x();
    const std::int32_t top = shape.min_y();
    const std::int32_t right = shape.max_x();
    const std::int32_t bottom = shape.max_y();
    const std::int32_t inner_left = std::min(left + border, right);
    const std::int32_t inner_top = std::min(top + border, bottom);
    const std::int32_t inner_right = std::max(right - border, inner_left);
    const std::int32_t inner_bottom = std::max(bottom - border, inner_top);
    if (background.alpha != 0) {
        fill_part(scene, rect_from_edges(inner_left, inner_top, inner_right, inner_bottom), clipped,
                  background);
    }
    if (border_color.alpha == 0 || border == 0) {
        return;
    }
    fill_part(scene, rect_from_edges(left, top, right, inner_top), clipped, border_color);
    fill_part(scene, rect_from_edges(left, inner_bottom, right, bottom), clipped, border_color);
    fill_part(scene, rect_from_edges(left, inner_top, inner_left, inner_bottom), clipped,
              border_color);
    fill_part(scene, rect_from_edges(inner_right, inner_top, right, inner_bottom), clipped,
              border_color);
}

// The linear gradient is a ramp u from 0 to 1 across the shape: from the top-left corner to the
// bottom-right one, or from the bottom-left corner to the top-right one, mixing x and y by the
// slope so that the two corners get exactly the end colours. Each pair of stops is one command
// whose band frame is the part of the shape between the stops' positions on both axes; the
// drawn rectangle is the bounding box of the band's strip, widened by a pixel so that rounding
// never leaves a gap between neighbouring bands.
class LinearGradientBands {
public:
    LinearGradientBands(ProcessScene& scene, const PhysicalRectI16& shape,
                        const PhysicalRectI16& clipped, float angle_degrees)
        : scene_(scene)
        , shape_(shape)
        , clipped_(clipped) {
        float angle = std::fmod(angle_degrees, 360.0f);
        if (angle < 0) {
            angle += 360.0f;
        }
        const float radians = angle * std::numbers::pi_v<float> / 180.0f;
        // The direction the gradient runs in, with y growing downwards.
        const float towards_x = sin_f32(radians);
        const float towards_y = -cos_f32(radians);
        const float horizontal = std::abs(tan_f32(radians)) * static_cast<float>(shape.width());
        const float slope = 255.0f * horizontal / (horizontal + static_cast<float>(shape.height()));
        slope_ = std::isfinite(slope) ? saturating_cast<std::uint8_t>(slope) : 255;
        if (slope_ == 0) {
            from_top_left_ = true;
            reversed_ = towards_y < 0;
        } else {
            from_top_left_ = (towards_x > 0) == (towards_y > 0);
            reversed_ = towards_x < 0;
        }
    }

    bool reversed() const { return reversed_; }

    // One band of the ramp from position low to high (0 to 1), with the colours there.
    void emit(float low, float high, PremultipliedRgbaColor low_color,
              PremultipliedRgbaColor high_color, bool first, bool last) {
        const float w = static_cast<float>(shape_.width());
        const float h = static_cast<float>(shape_.height());
        const auto frame_x = static_cast<std::int32_t>(std::floor(low * w));
        const auto frame_y = static_cast<std::int32_t>(std::floor(low * h));
        const std::int32_t frame_width = static_cast<std::int32_t>(std::ceil(high * w)) - frame_x;
        const std::int32_t frame_height = static_cast<std::int32_t>(std::ceil(high * h)) - frame_y;
        if (frame_width <= 0 || frame_height <= 0) {
            return;
        }
        // The strip's extent along each axis of the ramp's frame (y counted from the ramp's
        // starting edge), unbounded towards the side the first and last bands fill.
        float x_begin = 0;
        float x_end = w;
        float y_begin = static_cast<float>(frame_y);
        float y_end = static_cast<float>(frame_y + frame_height);
        if (slope_ == 255) {
            x_begin = static_cast<float>(frame_x);
            x_end = static_cast<float>(frame_x + frame_width);
            y_begin = 0;
            y_end = h;
        } else if (slope_ != 0) {
            const float s = slope_;
            x_begin = (255.0f * low - (255.0f - s)) * w / s - 1;
            x_end = 255.0f * high * w / s + 1;
            y_begin = (255.0f * low - s) * h / (255.0f - s) - 1;
            y_end = 255.0f * high * h / (255.0f - s) + 1;
        }
        if (first) {
            x_begin = 0;
            y_begin = 0;
        }
        if (last) {
            x_end = w;
            y_end = h;
        }
        const auto to_pixel = [](float v, float limit) {
            return static_cast<std::int32_t>(std::clamp(v, 0.0f, limit));
        };
        const std::int32_t strip_left = to_pixel(std::floor(x_begin), w);
        const std::int32_t strip_right = to_pixel(std::ceil(x_end), w);
        std::int32_t strip_top = to_pixel(std::floor(y_begin), h);
        std::int32_t strip_bottom = to_pixel(std::ceil(y_end), h);
        std::int32_t band_top = frame_y;
        if (!from_top_left_) {
            // The ramp starts at the bottom edge: mirror the rows.
            const std::int32_t height = shape_.height();
            std::tie(strip_top, strip_bottom) =
                std::pair(height - strip_bottom, height - strip_top);
            band_top = height - frame_y - frame_height;
        }
        const PhysicalRectI16 strip =
            rect_from_edges(shape_.min_x() + strip_left, shape_.min_y() + strip_top,
                            shape_.min_x() + strip_right, shape_.min_y() + strip_bottom);
        const std::optional<PhysicalRectI16> drawn = strip.intersection(clipped_);
        if (!drawn) {
            return;
        }
        const std::int32_t band_left = shape_.min_x() + frame_x;
        const std::int32_t band_y = shape_.min_y() + band_top;
        LinearGradientCommand command{
            .start_color = from_top_left_ ? low_color : high_color,
            .end_color = from_top_left_ ? high_color : low_color,
            .left_clip = saturating_cast<std::int16_t>(drawn->min_x() - band_left),
            .right_clip = saturating_cast<std::int16_t>(band_left + frame_width - drawn->max_x()),
            .top_clip = saturating_cast<std::int16_t>(drawn->min_y() - band_y),
            .bottom_clip = saturating_cast<std::int16_t>(band_y + frame_height - drawn->max_y()),
            .slope = slope_,
            .flags = static_cast<std::uint8_t>(from_top_left_ ? FROM_TOP_LEFT : 0),
        };
        // The flag that fills the ramp's low side is the one whose colour is low_color.
        const std::uint8_t low_side = from_top_left_ ? FILL_BEFORE : FILL_AFTER;
        const std::uint8_t high_side = from_top_left_ ? FILL_AFTER : FILL_BEFORE;
        if (first) {
            command.flags |= low_side;
        }
        if (last) {
            command.flags |= high_side;
        }
        scene_.process_linear_gradient(*drawn, command);
    }

private:
    ProcessScene& scene_;
    PhysicalRectI16 shape_;
    PhysicalRectI16 clipped_;
    std::uint8_t slope_ = 0;
    bool from_top_left_ = true;
    bool reversed_ = false;
};

void process_linear_background(ProcessScene& scene, const LinearGradientBrush& gradient,
                               const DrawRectangleArgs& args, const PhysicalRectI16& shape,
                               const PhysicalRectI16& clipped) {
    const std::span<const GradientStop> stops = gradient.stops();
    if (stops.empty()) {
        return;
    }
    const auto stop_color = [&](const GradientStop& stop) {
        return PremultipliedRgbaColor::from_color(faded(stop.color, args.alpha));
    };
    if (stops.size() == 1) {
        scene.process_simple_rectangle(clipped, stop_color(stops.front()));
        return;
    }
    LinearGradientBands bands(scene, shape, clipped,
                              gradient.angle() + 90.0f * static_cast<float>(args.rotation & 3));
    const std::size_t pairs = stops.size() - 1;
    for (std::size_t i = 0; i < pairs; ++i) {
        // Reversed, the ramp meets the stops from the last one back.
        const GradientStop& a = bands.reversed() ? stops[pairs - i] : stops[i];
        const GradientStop& b = bands.reversed() ? stops[pairs - i - 1] : stops[i + 1];
        const float low = bands.reversed() ? 1.0f - a.position : a.position;
        const float high = bands.reversed() ? 1.0f - b.position : b.position;
        bands.emit(std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), stop_color(a),
                   stop_color(b), i == 0, i + 1 == pairs);
    }
}

SharedVector<GradientStop> faded_stops(std::span<const GradientStop> stops, std::uint8_t opacity) {
    SharedVector<GradientStop> copy = SharedVector<GradientStop>::with_capacity(stops.size());
    for (const GradientStop& stop : stops) {
        copy.push({faded(stop.color, opacity), stop.position});
    }
    return copy;
}

// The stops of a conic gradient as the buffer sees them. Angles are measured in the buffer, so
// each quarter turn of the window moves the stops a quarter round; the colour that now meets
// the starting angle is placed at both ends.
SharedVector<GradientStop> turned_stops(std::span<const GradientStop> stops,
                                        std::uint8_t rotation) {
    const float shift = 0.25f * static_cast<float>(rotation & 3);
    SharedVector<GradientStop> turned = SharedVector<GradientStop>::with_capacity(stops.size() + 2);
    if (shift == 0 || stops.empty()) {
        for (const GradientStop& stop : stops) {
            turned.push(stop);
        }
        return turned;
    }
    const float seam = 1.0f - shift;
    const Color at_seam = gradient_color_at(stops, seam);
    turned.push({at_seam, 0});
    for (const GradientStop& stop : stops) {
        if (stop.position >= seam) {
            turned.push({stop.color, stop.position - seam});
        }
    }
    for (const GradientStop& stop : stops) {
        if (stop.position < seam) {
            turned.push({stop.color, stop.position + shift});
        }
    }
    turned.push({at_seam, 1});
    return turned;
}

// A point of the brush (window orientation, relative to the shape) in the buffer, relative to
// the drawn rectangle.
PhysicalPoint to_drawn(PhysicalPoint p, const PhysicalRectI16& shape,
                       const PhysicalRectI16& clipped, std::uint8_t rotation) {
    const auto w = static_cast<float>(shape.width());
    const auto h = static_cast<float>(shape.height());
    PhysicalPoint in_buffer = p;
    switch (rotation & 3) {
    case 1:
        in_buffer = {w - p.y, p.x};
        break;
    case 2:
        in_buffer = {w - p.x, h - p.y};
        break;
    case 3:
        in_buffer = {p.y, h - p.x};
        break;
    default:
        break;
    }
    return {in_buffer.x - static_cast<float>(clipped.min_x() - shape.min_x()),
            in_buffer.y - static_cast<float>(clipped.min_y() - shape.min_y())};
}

// The shape's size as the window sees it, before the rotation.
PhysicalSizeF32 window_size(const PhysicalRectI16& shape, std::uint8_t rotation) {
    const auto w = static_cast<float>(shape.width());
    const auto h = static_cast<float>(shape.height());
    return (rotation & 1) != 0 ? PhysicalSizeF32{h, w} : PhysicalSizeF32{w, h};
}

// Emits the gradient commands of a gradient background; false for a solid one.
bool process_gradient_background(ProcessScene& scene, const DrawRectangleArgs& args,
                                 const PhysicalRectI16& shape, const PhysicalRectI16& clipped) {
    const Brush& background = args.background;
    const ScaleFactor unscaled(1.0f);
    switch (background.kind()) {
    case BrushKind::Solid:
        return false;
    case BrushKind::Linear:
        process_linear_background(scene, *background.linear(), args, shape, clipped);
        return true;
    case BrushKind::Radial: {
        const RadialGradientBrush& radial = *background.radial();
        const PhysicalSizeF32 size = window_size(shape, args.rotation);
        const PhysicalPoint center = to_drawn(radial.center_or_default_scaled(size, unscaled),
                                              shape, clipped, args.rotation);
        scene.process_radial_gradient(
            clipped, {.stops = faded_stops(radial.stops(), args.alpha),
                      .center_x = center.x,
                      .center_y = center.y,
                      .radius = radial.radius_or_default_scaled(size, unscaled).get()});
        return true;
    }
    case BrushKind::Conic: {
        const ConicGradientBrush& conic = *background.conic();
        const PhysicalPoint center =
            to_drawn(conic.center_or_default_scaled(window_size(shape, args.rotation), unscaled),
                     shape, clipped, args.rotation);
        const SharedVector<GradientStop> turned = turned_stops(conic.stops(), args.rotation);
        scene.process_conic_gradient(clipped, {.stops = faded_stops(turned.as_slice(), args.alpha),
                                               .center_x = center.x,
                                               .center_y = center.y});
        return true;
    }
    }
    return false;
}

// Each radius cut to half the shape's width and height, so opposite corners never cross.
PhysicalBorderRadiusI16 clamped_radii(const DrawRectangleArgs& args, const PhysicalRectI16& shape) {
    const auto limit = static_cast<std::int16_t>(std::min(shape.width(), shape.height()) / 2);
    const auto clamp = [limit](float r) {
        return std::clamp<std::int16_t>(saturating_cast<std::int16_t>(r), 0, limit);
    };
    return {clamp(args.top_left_radius), clamp(args.top_right_radius),
            clamp(args.bottom_right_radius), clamp(args.bottom_left_radius)};
}

} // namespace

void process_rectangle_impl(ProcessScene& scene, const DrawRectangleArgs& args,
                            const PhysicalRectI16& clip) {
    const PhysicalRectI16 shape =
        to_whole_pixels(PhysicalRect{{args.x, args.y}, {args.width, args.height}});
    const std::optional<PhysicalRectI16> visible = shape.intersection(clip);
    if (!visible) {
        return;
    }
    const PhysicalRectI16& clipped = *visible;

    PremultipliedRgbaColor background;
    if (!process_gradient_background(scene, args, shape, clipped)) {
        background = PremultipliedRgbaColor::from_color(faded(args.background.color(), args.alpha));
    }

    PremultipliedRgbaColor border_color =
        PremultipliedRgbaColor::from_color(faded(args.border.color(), args.alpha));
    std::int16_t border = saturating_cast<std::int16_t>(args.border_width);
    if (border_color.alpha == 0) {
        border = 0;
    } else if (border_color.alpha != 255) {
        border_color = composite_over(border_color, background);
    }

    const PhysicalBorderRadiusI16 radius = clamped_radii(args, shape);
    if (!radius.is_zero()) {
        scene.process_rounded_rectangle(
            clipped,
            {.radius = radius,
             .width = border,
             .border_color = border_color,
             .inner_color = background,
             .left_clip = saturating_cast<std::int16_t>(clipped.min_x() - shape.min_x()),
             .right_clip = saturating_cast<std::int16_t>(shape.max_x() - clipped.max_x()),
             .top_clip = saturating_cast<std::int16_t>(clipped.min_y() - shape.min_y()),
             .bottom_clip = saturating_cast<std::int16_t>(shape.max_y() - clipped.max_y())});
        return;
    }
    process_solid_parts(scene, shape, clipped, std::max<std::int32_t>(border, 0), background,
                        border_color);
}

} // namespace korva
