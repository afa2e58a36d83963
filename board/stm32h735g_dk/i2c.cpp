#include "board/stm32h735g_dk/i2c.h"

#include "board/stm32h735g_dk/rcc.h"

namespace korva::stm32h735g_dk {
namespace {

constexpr std::uint32_t transfer(std::uint8_t device, std::size_t bytes) {
    return std::uint32_t{device} << 1 | static_cast<std::uint32_t>(bytes) << 16;
}

BusError error_of(std::uint32_t status) {
    if ((status & i2c::ISR_ARLO) != 0) {
        return BusError::ArbitrationLost;
    }
    if ((status & i2c::ISR_BERR) != 0) {
        return BusError::Bus;
    }
    return BusError::Nack;
}

} // namespace

I2cBus I2cBus::start(Mmio& mmio, std::uint32_t base, std::uint32_t timingr) {
    rcc::enable_clock(mmio, rcc::APB4ENR, rcc::I2C4EN);
    rcc::pulse_reset(mmio, rcc::APB4RSTR, rcc::I2C4EN);
    // The timing may only change while the controller is off.
    mmio.clear_bits(base + i2c::CR1, i2c::CR1_PE);
    mmio.write(base + i2c::TIMINGR, timingr);
    mmio.write(base + i2c::CR1, i2c::CR1_PE);
    return I2cBus(mmio, base);
}

Result<Ok, BusError> I2cBus::wait_for_flag(std::uint32_t flag) {
    for (std::uint32_t poll = 0; poll < Mmio::DEFAULT_POLLS; ++poll) {
        const std::uint32_t status = mmio_.read(reg(i2c::ISR));
        if ((status & i2c::ISR_ERRORS) != 0) {
            recover(status);
            return Err(error_of(status));
        }
        if ((status & flag) != 0) {
            return Ok{};
        }
    }
    recover(0);
    return Err(BusError::Timeout);
}

void I2cBus::recover(std::uint32_t status) {
    if ((status & (i2c::ISR_BERR | i2c::ISR_ARLO)) != 0) {
        // Toggling the enable resets the controller's state machine and its flags.
        mmio_.clear_bits(reg(i2c::CR1), i2c::CR1_PE);
        mmio_.set_bits(reg(i2c::CR1), i2c::CR1_PE);
    } else {
        // A NACK ends with a stop; the controller sends it itself only at an automatic end.
        if ((status & i2c::ISR_STOPF) == 0) {
            mmio_.set_bits(reg(i2c::CR2), i2c::CR2_STOP);
        }
        static_cast<void>(mmio_.wait_for_any(reg(i2c::ISR), i2c::ISR_STOPF));
    }
    mmio_.write(reg(i2c::ICR), i2c::ICR_ALL);
    mmio_.write(reg(i2c::ISR), i2c::ISR_TXE);
    mmio_.write(reg(i2c::CR2), 0);
}

Result<Ok, BusError> I2cBus::write_read(std::uint8_t device, std::uint8_t register_address,
                                        std::span<std::uint8_t> buffer) {
    if (Result<Ok, BusError> idle = mmio_.wait_for(reg(i2c::ISR), i2c::ISR_BUSY, 0);
        idle.is_err()) {
        return idle;
    }
    // The address byte without a stop: the controller holds the clock low once it is sent.
    mmio_.write(reg(i2c::CR2), transfer(device, 1) | i2c::CR2_START);
    if (Result<Ok, BusError> ready = wait_for_flag(i2c::ISR_TXIS); ready.is_err()) {
        return ready;
    }
    mmio_.write(reg(i2c::TXDR), register_address);
    if (Result<Ok, BusError> sent = wait_for_flag(i2c::ISR_TC); sent.is_err()) {
        return sent;
    }
    // The repeated start reads the bytes and ends with an automatic stop.
    mmio_.write(reg(i2c::CR2), transfer(device, buffer.size()) | i2c::CR2_RD_WRN | i2c::CR2_START |
                                   i2c::CR2_AUTOEND);
    for (std::uint8_t& byte : buffer) {
        if (Result<Ok, BusError> received = wait_for_flag(i2c::ISR_RXNE); received.is_err()) {
            return received;
        }
        byte = static_cast<std::uint8_t>(mmio_.read(reg(i2c::RXDR)));
    }
    if (Result<Ok, BusError> stopped = wait_for_flag(i2c::ISR_STOPF); stopped.is_err()) {
        return stopped;
    }
    mmio_.write(reg(i2c::ICR), i2c::ISR_STOPF);
    mmio_.write(reg(i2c::CR2), 0);
    return Ok{};
}

} // namespace korva::stm32h735g_dk
