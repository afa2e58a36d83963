// The pins of the discovery board: the two OctoSPI memories, the display's RGB interface and
// control lines, and the touch controller's I2C bus.
#pragma once

#include "board/stm32h735g_dk/gpio.h"

#include <cstdint>
#include <span>

namespace korva::stm32h735g_dk {

struct AlternatePin {
    Pin pin;
    std::uint8_t alternate_function;
};

// Display control lines, driven as plain outputs.
inline constexpr Pin LCD_DISP{Port::D, 10};    // panel on (high) or standby
inline constexpr Pin LCD_DE{Port::E, 13};      // held low: the panel runs in sync mode
inline constexpr Pin LCD_BL_CTRL{Port::G, 15}; // backlight on (high)

inline constexpr Pin I2C4_SCL{Port::F, 14};
inline constexpr Pin I2C4_SDA{Port::F, 15};
inline constexpr std::uint8_t I2C4_ALTERNATE_FUNCTION = 4;

std::span<const AlternatePin> octospi1_pins();
std::span<const AlternatePin> octospi2_pins();
std::span<const AlternatePin> ltdc_pins();

// Clocks the GPIO ports and configures every pin above: the memory and display signals as
// very-high-speed alternate functions, the display control lines as push-pull outputs, and
// the I2C lines as open-drain alternate functions with pull-ups.
void configure_board_pins(Mmio& mmio);

} // namespace korva::stm32h735g_dk
