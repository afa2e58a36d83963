/*
 * Brings up the flash's controller and splits reads of the flash into controller commands. start()
 * has to come first, as it clocks and configures the peripheral; switch_to_octal() follows with
 * one-line commands, and the two reading methods work only after it, since they send two-byte
 * opcodes on eight lines.
 */
#include "board/stm32h735g_dk/octal_flash.h"

#include "board/stm32h735g_dk/rcc.h"

#include <algorithm>

namespace korva::stm32h735g_dk {
namespace {

// 64 MiB, two cycles of chip select high between commands, the standard memory type that
// single data rate uses.
constexpr std::uint32_t FLASH_DCR1 = 25 << 16 | 1 << 8;

} // namespace

OctalFlash OctalFlash::start(Mmio& mmio, std::uint32_t kernel_hz) {
    rcc::enable_clock(mmio, rcc::AHB3ENR, rcc::OSPI1EN);
    rcc::pulse_reset(mmio, rcc::AHB3RSTR, rcc::OSPI1EN);
    const OctoSpi controller(mmio, OCTOSPI1);
    mmio.write(controller.reg(octospi::DCR1), FLASH_DCR1);
    // Rounding the divider up keeps the flash within its limit: a 200 MHz kernel clock divides by
    // 17, so the field is 16 and the flash runs at about 11.76 MHz.
    mmio.write(controller.reg(octospi::DCR2), octospi_prescaler(kernel_hz, FLASH_FREQUENCY_HZ));
    mmio.write(controller.reg(octospi::DCR3), 0);
    mmio.write(controller.reg(octospi::DCR4), 0);
    mmio.write(controller.reg(octospi::CR), octospi::CR_FTHRES_4_BYTES);
    mmio.write(controller.reg(octospi::TCR), 0);
    // Enabled only once the configuration is in place; set_bits keeps the FIFO threshold written
    // above.
    mmio.set_bits(controller.reg(octospi::CR), octospi::CR_EN);
    return OctalFlash(controller);
}

Result<Ok, BusError> OctalFlash::switch_to_octal() {
    // The flash accepts the register write only after a write enable, so a failure here ends the
    // switch.
    Result<Ok, BusError> enabled = controller_.write(flash_command::WRITE_ENABLE, {});
    if (enabled.is_err()) {
        return enabled;
    }
    const std::uint8_t mode = flash_command::OCTAL_SINGLE_DATA_RATE;
    return controller_.write(flash_command::WRITE_CONFIGURATION_REGISTER_2, {&mode, 1});
}

Result<std::uint8_t, BusError> OctalFlash::read_configuration_register_2() {
    std::uint8_t value = 0;
    Result<Ok, BusError> done =
        controller_.read(flash_command::READ_CONFIGURATION_REGISTER_2, {&value, 1});
    if (done.is_err()) {
        return Err(done.error());
    }
    return value;
}

Result<Ok, BusError> OctalFlash::read(std::uint32_t address, std::span<std::uint8_t> destination) {
    while (!destination.empty()) {
        // 70 bytes from 0x100 become reads of 32, 32 and 6 bytes at 0x100, 0x120 and 0x140. After
        // an error the earlier chunks stay in the destination.
        const std::size_t length = std::min(destination.size(), FLASH_READ_CHUNK);
        OctoSpiCommand command = flash_command::OCTAL_READ;
        command.address = address;
        Result<Ok, BusError> chunk = controller_.read(command, destination.first(length));
        if (chunk.is_err()) {
            return chunk;
        }
        address += static_cast<std::uint32_t>(length);
        destination = destination.subspan(length);
    }
    return Ok{};
}

} // namespace korva::stm32h735g_dk
