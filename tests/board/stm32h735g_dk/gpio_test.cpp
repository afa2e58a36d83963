/*
 * Checks that pin configuration lands in the right bit fields of the port registers and leaves
 * neighbouring pins alone. Pin n has two bits at 2n in the mode, speed and pull registers, and
 * four bits at 4(n % 8) in one of two alternate function registers, the low one for pins 0 to 7.
 * The last test applies this arithmetic to the board's whole pin tables.
 */
#include "board/stm32h735g_dk/board_pins.h"
#include "board/stm32h735g_dk/gpio.h"
#include "support/fake_registers.h"

#include <gtest/gtest.h>

namespace korva::stm32h735g_dk {
namespace {

using test_support::FakeRegisters;

std::uint32_t field(std::uint32_t value, unsigned shift, std::uint32_t mask) {
    return (value >> shift) & mask;
}

TEST(ConfigurePin, SetsEveryFieldOfThePinAndNoOther) {
    FakeRegisters regs;
    const std::uint32_t f = port_base(Port::F);
    // Starting from all ones proves that a field is cleared before it is set: merely OR-ing in
    // mode 2 would leave 3.
    for (std::uint32_t offset : {gpio::MODER, gpio::OSPEEDR, gpio::PUPDR, gpio::AFRH}) {
        regs.values[f + offset] = 0xFFFF'FFFF; // everything analog, as after reset
    }
    configure_pin(regs, I2C4_SDA,
                  PinConfig{.mode = PinMode::Alternate,
                            .output = OutputType::OpenDrain,
                            .pull = Pull::Up,
                            .alternate_function = 4});
    EXPECT_EQ(field(regs.values[f + gpio::MODER], 30, 0x3), 0x2u);
    EXPECT_EQ(field(regs.values[f + gpio::MODER], 28, 0x3), 0x3u); // PF14 untouched
    EXPECT_EQ(field(regs.values[f + gpio::OTYPER], 15, 0x1), 0x1u);
    // No speed was given, so the default has to overwrite the ones left in the field.
    EXPECT_EQ(field(regs.values[f + gpio::OSPEEDR], 30, 0x3), 0x0u);
    EXPECT_EQ(field(regs.values[f + gpio::PUPDR], 30, 0x3), 0x1u);
    EXPECT_EQ(field(regs.values[f + gpio::AFRH], 28, 0xF), 0x4u);
    EXPECT_EQ(field(regs.values[f + gpio::AFRH], 24, 0xF), 0xFu);
    // The mode comes last, so that the pin never drives with another function.
    EXPECT_EQ(regs.writes.back().address, f + gpio::MODER);
}

TEST(ConfigurePin, LowPinsUseTheLowAlternateFunctionRegister) {
    FakeRegisters regs;
    configure_pin(regs, Pin{Port::G, 6},
                  PinConfig{.mode = PinMode::Alternate,
                            .speed = PinSpeed::VeryHigh,
                            .alternate_function = 10});
    const std::uint32_t g = port_base(Port::G);
    EXPECT_EQ(field(regs.values[g + gpio::AFRL], 24, 0xF), 10u);
    EXPECT_EQ(field(regs.values[g + gpio::OSPEEDR], 12, 0x3), 0x3u);
    // Pin 6 belongs to the low register, at bit 4 * 6 = 24, so the high one must not be touched.
    EXPECT_TRUE(regs.writes_to(g + gpio::AFRH).empty());
}

TEST(Drive, SetsOrResetsThePinAtomically) {
    FakeRegisters regs;
    drive(regs, LCD_DISP, Level::High);
    drive(regs, LCD_DISP, Level::Low);
    // Each call is a single write naming just its own pin, so there is no read-modify-write that
    // could undo a change to another pin.
    EXPECT_EQ(regs.writes_to(port_base(Port::D) + gpio::BSRR),
              (std::vector<std::uint32_t>{1u << 10, 1u << 26}));
}

TEST(BoardPins, EveryMemoryAndDisplaySignalIsAFastAlternateFunction) {
    FakeRegisters regs;
    configure_board_pins(regs);
    for (auto pins : {octospi1_pins(), octospi2_pins(), ltdc_pins()}) {
        for (const AlternatePin& entry : pins) {
            const std::uint32_t base = port_base(entry.pin.port);
            const unsigned n = entry.pin.number;
            EXPECT_EQ(field(regs.values[base + gpio::MODER], 2 * n, 0x3), 0x2u);
            EXPECT_EQ(field(regs.values[base + gpio::OSPEEDR], 2 * n, 0x3), 0x3u);
            const std::uint32_t afr = n < 8 ? gpio::AFRL : gpio::AFRH;
            EXPECT_EQ(field(regs.values[base + afr], 4 * (n % 8), 0xF), entry.alternate_function);
        }
    }
    for (Pin pin : {LCD_DISP, LCD_DE, LCD_BL_CTRL}) {
        EXPECT_EQ(field(regs.values[port_base(pin.port) + gpio::MODER], 2 * pin.number, 0x3), 1u);
    }
    // The loops above would pass on empty tables, so the total guards against lost entries.
    EXPECT_EQ(octospi1_pins().size() + octospi2_pins().size() + ltdc_pins().size(), 49u);
}

} // namespace
} // namespace korva::stm32h735g_dk
