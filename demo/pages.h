// The main pages of the panel, one per side-bar icon; the value of PrinterState.current_page.
#pragma once

#include <cstdint>

namespace korva {

enum class Pages : std::uint8_t {
    Home = 0,
    Ink = 1,
    Settings = 2,
};

} // namespace korva
