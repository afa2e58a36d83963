// The fill of one ink cartridge, one bar of the ink page.
#pragma once

#include "core/graphics/color.h"

namespace korva {

struct InkLevel {
    Color color;
    // The fill fraction, from 0 (empty) to 1 (full).
    float level = 0.0f;

    friend bool operator==(const InkLevel&, const InkLevel&) = default;
};

} // namespace korva
