/*
 * Turns a pin's port and number into a register address and bit position, then changes only that
 * pin's field when configuring, or sets its level with a single write.
 */
#include "board/stm32h735g_dk/gpio.h"

namespace korva::stm32h735g_dk {
namespace {

void set_field(Mmio& mmio, std::uint32_t address, unsigned shift, std::uint32_t width_mask,
               std::uint32_t value) {
    mmio.modify(address, width_mask << shift, value << shift);
}

} // namespace

void configure_pin(Mmio& mmio, Pin pin, const PinConfig& config) {
    const std::uint32_t base = port_base(pin.port);
    const unsigned n = pin.number;
    set_field(mmio, base + gpio::OTYPER, n, 0x1, static_cast<std::uint32_t>(config.output));
    set_field(mmio, base + gpio::OSPEEDR, 2 * n, 0x3, static_cast<std::uint32_t>(config.speed));
    set_field(mmio, base + gpio::PUPDR, 2 * n, 0x3, static_cast<std::uint32_t>(config.pull));
    if (config.mode == PinMode::Alternate) {
        // Each pin takes four bits, eight pins to a register: pin 11 goes to AFRH at shift 4 * (11
        // % 8) = 12.
        const std::uint32_t afr = n < 8 ? gpio::AFRL : gpio::AFRH;
        set_field(mmio, base + afr, 4 * (n % 8), 0xF, config.alternate_function);
    }
    set_field(mmio, base + gpio::MODER, 2 * n, 0x3, static_cast<std::uint32_t>(config.mode));
}

// High on pin 3 writes bit 3; Low writes bit 19, in the register's reset half.
void drive(Mmio& mmio, Pin pin, Level level) {
    // The set/reset register changes the one pin atomically.
    const unsigned shift = level == Level::High ? pin.number : pin.number + 16u;
    mmio.write(port_base(pin.port) + gpio::BSRR, bit(shift));
}

} // namespace korva::stm32h735g_dk
