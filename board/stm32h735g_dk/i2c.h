// I2C4 as a bus master: register reads from a device with a repeated start (write the
// register's address, then read its bytes).
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>
#include <span>

namespace korva::stm32h735g_dk {

inline constexpr std::uint32_t I2C4 = 0x5800'1C00;

namespace i2c {
inline constexpr std::uint32_t CR1 = 0x00;
inline constexpr std::uint32_t CR2 = 0x04;
inline constexpr std::uint32_t TIMINGR = 0x10;
inline constexpr std::uint32_t ISR = 0x18;
inline constexpr std::uint32_t ICR = 0x1C;
inline constexpr std::uint32_t RXDR = 0x24;
inline constexpr std::uint32_t TXDR = 0x28;

inline constexpr std::uint32_t CR1_PE = bit(0);
inline constexpr std::uint32_t CR2_RD_WRN = bit(10);
inline constexpr std::uint32_t CR2_START = bit(13);
inline constexpr std::uint32_t CR2_STOP = bit(14);
inline constexpr std::uint32_t CR2_AUTOEND = bit(25);
inline constexpr std::uint32_t ISR_TXE = bit(0);
inline constexpr std::uint32_t ISR_TXIS = bit(1);
inline constexpr std::uint32_t ISR_RXNE = bit(2);
inline constexpr std::uint32_t ISR_NACKF = bit(4);
inline constexpr std::uint32_t ISR_STOPF = bit(5);
inline constexpr std::uint32_t ISR_TC = bit(6);
inline constexpr std::uint32_t ISR_BERR = bit(8);
inline constexpr std::uint32_t ISR_ARLO = bit(9);
inline constexpr std::uint32_t ISR_BUSY = bit(15);
inline constexpr std::uint32_t ISR_ERRORS = ISR_NACKF | ISR_BERR | ISR_ARLO;
inline constexpr std::uint32_t ICR_ALL = 0x3F38;
} // namespace i2c

// The bus timing register for 100 kHz standard mode from a 100 MHz kernel clock: prescaler 7
// (80 ns steps), data setup 11 steps, data hold 0, clock high 57 and low 58 steps. That keeps
// the low phase above 4.7 us and the high phase above 4.0 us with 640 ns rise and 20 ns fall
// times and the analog filter on.
inline constexpr std::uint32_t TIMINGR_100_KHZ_AT_100_MHZ = 0x70B0'3839;

// The clock phases a TIMINGR value gives at a kernel clock. Each phase also lasts the analog
// filter's shortest delay (50 ns) and two kernel clocks of synchronisation; rise and fall times
// of the lines come on top of the period.
struct I2cTiming {
    std::uint32_t low_ns;
    std::uint32_t high_ns;
    std::uint32_t setup_ns; // data setup before the clock's rising edge
};
constexpr I2cTiming i2c_timing(std::uint32_t timingr, std::uint32_t kernel_hz) {
    const std::uint64_t kernel_ps = 1'000'000'000'000u / kernel_hz;
    const std::uint64_t step_ps = (std::uint64_t{timingr >> 28} + 1) * kernel_ps;
    const std::uint64_t sync_ps = 50'000 + 2 * kernel_ps;
    const auto steps_ns = [&](std::uint32_t field, std::uint64_t extra_ps) {
        return static_cast<std::uint32_t>(((field + 1) * step_ps + extra_ps) / 1000);
    };
    return I2cTiming{steps_ns(timingr & 0xFF, sync_ps), steps_ns((timingr >> 8) & 0xFF, sync_ps),
                     steps_ns((timingr >> 20) & 0xF, 0)};
}

class I2cBus {
public:
    I2cBus(Mmio& mmio, std::uint32_t base)
        : mmio_(mmio)
        , base_(base) {}

    // Clocks and resets the controller, sets the timing and enables it, analog filter on.
    static I2cBus start(Mmio& mmio, std::uint32_t base, std::uint32_t timingr);

    // Writes the register address to the device at the 7-bit address, then reads the buffer
    // (at most 255 bytes) after a repeated start.
    Result<Ok, BusError> write_read(std::uint8_t device, std::uint8_t register_address,
                                    std::span<std::uint8_t> buffer);

private:
    std::uint32_t reg(std::uint32_t offset) const { return base_ + offset; }
    // Waits for the flag, or fails at once on a NACK, bus error or lost arbitration.
    Result<Ok, BusError> wait_for_flag(std::uint32_t flag);
    // Ends a failed transfer: stop condition, flags cleared, transmit register flushed.
    void recover(std::uint32_t status);

    Mmio& mmio_;
    std::uint32_t base_;
};

} // namespace korva::stm32h735g_dk
