// The 64 MiB octal NOR flash on OctoSPI1. It powers up in single-line mode; the board switches
// it to octal single data rate and then reads it in commands of at most 32 bytes, one FIFO's
// worth.
#pragma once

#include "board/stm32h735g_dk/octospi.h"

#include <cstdint>
#include <span>

namespace korva::stm32h735g_dk {

inline constexpr std::uint32_t FLASH_FREQUENCY_HZ = 12'000'000; // at most
inline constexpr std::size_t FLASH_READ_CHUNK = 32;

namespace flash_command {
inline constexpr OctoSpiCommand WRITE_ENABLE{.instruction = 0x06};
// Configuration register 2 at address 0: bit 0 selects octal single data rate.
inline constexpr OctoSpiCommand WRITE_CONFIGURATION_REGISTER_2{.instruction = 0x72, .address = 0};
inline constexpr std::uint8_t OCTAL_SINGLE_DATA_RATE = 0x01;
// In octal mode every instruction is two bytes: the opcode, then its inverse.
inline constexpr OctoSpiCommand READ_CONFIGURATION_REGISTER_2{.instruction = 0x718E,
                                                              .instruction_bytes = 2,
                                                              .address = 0,
                                                              .dummy_cycles = 5,
                                                              .lines = Lines::Eight};
inline constexpr OctoSpiCommand OCTAL_READ{.instruction = 0xEC13,
                                           .instruction_bytes = 2,
                                           .address = 0, // replaced by each read's address
                                           .dummy_cycles = 20,
                                           .lines = Lines::Eight};
} // namespace flash_command

class OctalFlash {
public:
    explicit OctalFlash(OctoSpi controller)
        : controller_(controller) {}

    // Resets OctoSPI1 and sets it up for the flash in single-line mode at the kernel clock.
    static OctalFlash start(Mmio& mmio, std::uint32_t kernel_hz);

    // Write enable, then configuration register 2 := octal single data rate.
    Result<Ok, BusError> switch_to_octal();
    Result<std::uint8_t, BusError> read_configuration_register_2();
    // Reads the bytes from the flash address on, in octal reads of at most 32 bytes each.
    Result<Ok, BusError> read(std::uint32_t address, std::span<std::uint8_t> destination);

private:
    OctoSpi controller_;
};

} // namespace korva::stm32h735g_dk
