// Installation of the application logic on the globals of one main window: the ink levels the
// panel shows, the print queue model the simulation owns, the handlers of the panel's
// callbacks, and the one-second timer of the print simulation.
#pragma once

#include "core/graphics/color.h"
#include "demo/ink_level.h"
#include "demo/main_window.h"

#include <array>

namespace korva {

// The ink levels installation sets: cyan, magenta, yellow and black.
inline constexpr std::array<InkLevel, 4> INSTALLED_INK_LEVELS{{
    {Color::from_rgb_u8(0, 255, 255), 0.4f},
    {Color::from_rgb_u8(255, 0, 255), 0.2f},
    {Color::from_rgb_u8(255, 255, 0), 0.5f},
    {Color::from_rgb_u8(0, 0, 0), 0.8f},
}};

void install(const MainWindow& main_window);

} // namespace korva
