/*
 * Holds fixed tables that tie each memory and display signal to a port, pin and alternate function
 * number, and applies them to the GPIO ports. configure_board_pins turns on the port clocks, walks
 * the three tables through one helper, then sets the display control lines and the I2C pair. The
 * accessors hand out the same tables without touching hardware. No pin stands in two tables: a pin
 * carries one alternate function at a time, so the later setting would win.
 */
#include "board/stm32h735g_dk/board_pins.h"

#include "board/stm32h735g_dk/rcc.h"

#include <array>

namespace korva::stm32h735g_dk {
namespace {

// Flash: clock, chip select, data strobe and eight data lines.
constexpr std::array<AlternatePin, 11> OCTOSPI1_PINS{{
    {{Port::F, 10}, 9},
    {{Port::G, 6}, 10},
    {{Port::B, 2}, 10},
    {{Port::D, 11}, 9},
    {{Port::D, 12}, 9},
    {{Port::E, 2}, 9},
    {{Port::D, 13}, 9},
    {{Port::D, 4}, 10},
    {{Port::D, 5}, 10},
    {{Port::G, 9}, 9},
    {{Port::D, 7}, 10},
}};

// HyperRAM: clock, chip select, read-write data strobe and eight data lines.
constexpr std::array<AlternatePin, 11> OCTOSPI2_PINS{{
    {{Port::F, 4}, 9},
    {{Port::G, 12}, 3},
    {{Port::F, 12}, 9},
    {{Port::F, 0}, 9},
    {{Port::F, 1}, 9},
    {{Port::F, 2}, 9},
    {{Port::F, 3}, 9},
    {{Port::G, 0}, 9},
    {{Port::G, 1}, 9},
    {{Port::G, 10}, 3},
    {{Port::G, 11}, 9},
}};

// Red 0 to 7, green 0 to 7, blue 0 to 7, then horizontal sync, vertical sync and pixel clock.
constexpr std::array<AlternatePin, 27> LTDC_PINS{{
    {{Port::E, 0}, 14},  {{Port::H, 3}, 14},  {{Port::H, 8}, 14}, {{Port::H, 9}, 14},
    {{Port::H, 10}, 14}, {{Port::H, 11}, 14}, {{Port::E, 1}, 14}, {{Port::E, 15}, 14},
    {{Port::B, 1}, 14},  {{Port::B, 0}, 14},  {{Port::A, 6}, 14}, {{Port::E, 11}, 14},
    {{Port::H, 15}, 14}, {{Port::H, 4}, 9},   {{Port::C, 7}, 14}, {{Port::D, 3}, 14},
    {{Port::G, 14}, 14}, {{Port::D, 0}, 14},  {{Port::D, 6}, 14}, {{Port::A, 8}, 13},
    {{Port::E, 12}, 14}, {{Port::A, 3}, 14},  {{Port::B, 8}, 14}, {{Port::B, 9}, 14},
    {{Port::C, 6}, 14},  {{Port::A, 4}, 14},  {{Port::G, 7}, 14},
}};

// Output type and pull are left at the PinConfig defaults.
void configure_fast_alternate(Mmio& mmio, std::span<const AlternatePin> pins) {
    for (const AlternatePin& entry : pins) {
        configure_pin(mmio, entry.pin,
                      PinConfig{.mode = PinMode::Alternate,
                                .speed = PinSpeed::VeryHigh,
                                .alternate_function = entry.alternate_function});
    }
}

} // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const AlternatePin> octospi1_pins() {
    return OCTOSPI1_PINS;
}
std::span<const AlternatePin> octospi2_pins() {
    return OCTOSPI2_PINS;
}
std::span<const AlternatePin> ltdc_pins() {
    return LTDC_PINS;
}

void configure_board_pins(Mmio& mmio) {
    // One bit per port, from A in bit 0 to H in bit 7. The clocks come first because an unclocked
    // port ignores register writes.
    constexpr std::uint32_t ports_a_to_h = 0xFF;
    rcc::enable_clock(mmio, rcc::AHB4ENR, ports_a_to_h);
    configure_fast_alternate(mmio, OCTOSPI1_PINS);
    configure_fast_alternate(mmio, OCTOSPI2_PINS);
    configure_fast_alternate(mmio, LTDC_PINS);
    for (Pin pin : {LCD_DISP, LCD_DE, LCD_BL_CTRL}) {
        configure_pin(mmio, pin, PinConfig{.mode = PinMode::Output});
    }
    // Devices on an I2C bus only pull the lines low; the pull-ups supply the high level.
    for (Pin pin : {I2C4_SCL, I2C4_SDA}) {
        configure_pin(mmio, pin,
                      PinConfig{.mode = PinMode::Alternate,
                                .output = OutputType::OpenDrain,
                                .pull = Pull::Up,
                                .alternate_function = I2C4_ALTERNATE_FUNCTION});
    }
}

} // namespace korva::stm32h735g_dk
