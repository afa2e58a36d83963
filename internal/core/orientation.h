// Orientation: the axis a layout question is about. Layout runs one axis at a time; the other
// axis, when it matters, is passed as a cross-axis constraint.
#pragma once

#include <cstdint>

namespace korva {

enum class Orientation : std::uint8_t {
    Horizontal = 0,
    Vertical = 1,
};

} // namespace korva
