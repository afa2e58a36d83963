// Orientation: the axis a layout question is about.
#pragma once

#include <cstdint>

namespace korva {

enum class Orientation : std::uint8_t { Horizontal = 0, Vertical = 1 };

} // namespace korva
