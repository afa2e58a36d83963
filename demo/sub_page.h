// The steps of the scan and copy flows; the value of PrinterState.current_subpage. Any value
// but None is shown instead of the main pages.
#pragma once

#include <cstdint>

namespace korva {

enum class SubPage : std::uint8_t {
    None = 0,
    Copy = 1,
    CopyPosition = 2,
    Scan = 3,
    ScanPosition = 4,
};

} // namespace korva
