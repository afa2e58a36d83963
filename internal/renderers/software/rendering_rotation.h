// RenderingRotation: how the window lies in the frame buffer, in clockwise quarter turns. A
// quarter turn puts the window's top edge along the buffer's right edge, so a window of
// width × height fills a buffer of height × width. The mappings below take window-space
// rectangles and corner radii (in physical pixels) into buffer space; the command processor and
// the texture set-up read the same convention from the rotation's value.
#pragma once

#include "core/geometry/lengths.h"

#include <cstdint>

namespace korva {

enum class RenderingRotation : std::uint8_t {
    NoRotation = 0,
    Rotate90 = 1,
    Rotate180 = 2,
    Rotate270 = 3,
};

constexpr std::uint8_t quarter_turns(RenderingRotation rotation) {
    return static_cast<std::uint8_t>(rotation);
}

// Whether the buffer's width is the window's height.
constexpr bool is_transposing(RenderingRotation rotation) {
    return (quarter_turns(rotation) & 1) != 0;
}

// The buffer's size for a window of this size.
template <typename T>
constexpr Size2D<T, PhysicalPx> rotated_size(Size2D<T, PhysicalPx> window,
                                             RenderingRotation rotation) {
    return is_transposing(rotation) ? Size2D<T, PhysicalPx>{window.height, window.width} : window;
}

// A rectangle of a window of window_size pixels, in buffer coordinates.
template <typename T>
constexpr Rect<T, PhysicalPx> rotated_rect(const Rect<T, PhysicalPx>& rect,
                                           Size2D<T, PhysicalPx> window_size,
                                           RenderingRotation rotation) {
    const T x = rect.origin.x;
    const T y = rect.origin.y;
    const T w = rect.size.width;
    const T h = rect.size.height;
    const T window_w = window_size.width;
    const T window_h = window_size.height;
    switch (rotation) {
    case RenderingRotation::NoRotation:
        return rect;
    case RenderingRotation::Rotate90:
        return {{T(window_h - y - h), x}, {h, w}};
    case RenderingRotation::Rotate180:
        return {{T(window_w - x - w), T(window_h - y - h)}, {w, h}};
    case RenderingRotation::Rotate270:
        return {{y, T(window_w - x - w)}, {h, w}};
    }
    return rect;
}

// Corner radii in buffer corners: each quarter turn moves every corner one place clockwise.
template <typename T>
constexpr BorderRadius<T, PhysicalPx> rotated_radius(const BorderRadius<T, PhysicalPx>& r,
                                                     RenderingRotation rotation) {
    switch (rotation) {
    case RenderingRotation::NoRotation:
        return r;
    case RenderingRotation::Rotate90:
        return {r.bottom_left, r.top_left, r.top_right, r.bottom_right};
    case RenderingRotation::Rotate180:
        return {r.bottom_right, r.bottom_left, r.top_left, r.top_right};
    case RenderingRotation::Rotate270:
        return {r.top_right, r.bottom_right, r.bottom_left, r.top_left};
    }
    return r;
}

} // namespace korva
