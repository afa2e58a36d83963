// Installation of the application logic on the globals of one main window: the ink levels the
// panel shows, the print queue model the simulation owns, the handlers of the panel's
// callbacks, and the one-second timer of the print simulation.
#pragma once

#include "core/properties/callback.h"
#include "demo/main_window.h"
#include "demo/ui/globals.h"

#include <array>

namespace korva {

// What installation works on: the globals and the quit callback of one main window.
struct PrinterGlobals {
    described::PrinterQueue& queue;
    described::PrinterState& state;
    Callback<>& quit;
};

// The ink levels installation sets: cyan, magenta, yellow and black.
inline constexpr std::array<described::InkLevel, 4> INSTALLED_INK_LEVELS{{
    {Color::from_rgb_u8(0, 255, 255), 0.4f},
    {Color::from_rgb_u8(255, 0, 255), 0.2f},
    {Color::from_rgb_u8(255, 255, 0), 0.5f},
    {Color::from_rgb_u8(0, 0, 0), 0.8f},
}};

void install(const PrinterGlobals& globals);
// The same on the globals and the quit callback of the main window.
void install(const MainWindow& main_window);

} // namespace korva
