// The FT5336 capacitive touch controller on I2C: how many points touch the panel, and where the
// first one is, in the controller's own axes.
#pragma once

#include "board/board_hardware.h"
#include "board/stm32h735g_dk/i2c.h"

#include <cstdint>

namespace korva::stm32h735g_dk {

inline constexpr std::uint8_t FT5336_ADDRESS = 0x38;

namespace ft5336 {
inline constexpr std::uint8_t TD_STATUS = 0x02; // bits 3:0: number of touch points
inline constexpr std::uint8_t P1_XH = 0x03;     // first point: XH, XL, YH, YL
inline constexpr std::uint8_t MAX_POINTS = 5;
} // namespace ft5336

class Ft5336 {
public:
    Ft5336(I2cBus& bus, std::uint8_t address)
        : bus_(bus)
        , address_(address) {}

    // The number of touch points; a count above what the controller tracks reads as none.
    Result<std::uint8_t, BusError> detect_touch();
    // The first touch point.
    Result<TouchPoint, BusError> get_touch();

private:
    I2cBus& bus_;
    std::uint8_t address_;
};

} // namespace korva::stm32h735g_dk
