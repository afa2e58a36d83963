// MouseCursor: the pointer shape an item asks for while the pointer is over it, possibly an
// image of its own. The device shows no cursor; the value is passed through.
#pragma once

#include "core/graphics/image.h"

#include <cstdint>

namespace korva {

enum class MouseCursorKind : std::uint8_t {
    Default = 0,
    None = 1,
    Pointer = 2,
    Text = 3,
    Move = 4,
    Grab = 5,
    Grabbing = 6,
    NotAllowed = 7,
    // The image, with its hot spot in image pixels.
    Custom = 8,
};

struct MouseCursor {
    MouseCursorKind kind = MouseCursorKind::Default;
    Image image;
    std::int32_t hotspot_x = 0;
    std::int32_t hotspot_y = 0;

    friend bool operator==(const MouseCursor&, const MouseCursor&) = default;
};

} // namespace korva
