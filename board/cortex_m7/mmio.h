// Mmio: the register block of the microcontroller, reached by address. Every driver of a
// board goes through it, so that the same driver code runs against the real registers on the
// target and against a fake register block in host tests.
//
// Waits on status flags are bounded by a number of polls: a flag that never comes ends the wait
// with a timeout instead of hanging the board.
#pragma once

#include "board/board_hardware.h"
#include "core/base/result.h"

#include <cstdint>

namespace korva::cortex_m7 {

class Mmio {
public:
    virtual std::uint32_t read(std::uint32_t address) = 0;
    virtual void write(std::uint32_t address, std::uint32_t value) = 0;
    // Byte accesses, for data registers whose access width moves that many bytes.
    virtual std::uint8_t read8(std::uint32_t address) = 0;
    virtual void write8(std::uint32_t address, std::uint8_t value) = 0;

    // Clears then sets bits in one read-modify-write.
    void modify(std::uint32_t address, std::uint32_t clear, std::uint32_t set) {
        write(address, (read(address) & ~clear) | set);
    }
    void set_bits(std::uint32_t address, std::uint32_t bits) { modify(address, 0, bits); }
    void clear_bits(std::uint32_t address, std::uint32_t bits) { modify(address, bits, 0); }

    // Polls until (register & mask) == expected, at most polls times.
    Result<Ok, BusError> wait_for(std::uint32_t address, std::uint32_t mask, std::uint32_t expected,
                                  std::uint32_t polls = DEFAULT_POLLS) {
        for (std::uint32_t poll = 0; poll < polls; ++poll) {
            if ((read(address) & mask) == expected) {
                return Ok{};
            }
        }
        return Err(BusError::Timeout);
    }
    // Polls until any of the mask's bits is set, at most polls times.
    Result<Ok, BusError> wait_for_any(std::uint32_t address, std::uint32_t mask,
                                      std::uint32_t polls = DEFAULT_POLLS) {
        for (std::uint32_t poll = 0; poll < polls; ++poll) {
            if ((read(address) & mask) != 0) {
                return Ok{};
            }
        }
        return Err(BusError::Timeout);
    }

    // About 50 ms of polling an on-chip register at full speed.
    static constexpr std::uint32_t DEFAULT_POLLS = 1'000'000;

protected:
    Mmio() = default;
    ~Mmio() = default;
};

// The real registers: volatile accesses at the given addresses. Only meaningful on the target.
class DirectMmio final : public Mmio {
public:
    std::uint32_t read(std::uint32_t address) override {
        return *reinterpret_cast<volatile std::uint32_t*>(static_cast<std::uintptr_t>(address));
    }
    void write(std::uint32_t address, std::uint32_t value) override {
        *reinterpret_cast<volatile std::uint32_t*>(static_cast<std::uintptr_t>(address)) = value;
    }
    std::uint8_t read8(std::uint32_t address) override {
        return *reinterpret_cast<volatile std::uint8_t*>(static_cast<std::uintptr_t>(address));
    }
    void write8(std::uint32_t address, std::uint8_t value) override {
        *reinterpret_cast<volatile std::uint8_t*>(static_cast<std::uintptr_t>(address)) = value;
    }
};

// Bit n as a mask.
constexpr std::uint32_t bit(unsigned n) {
    return std::uint32_t{1} << n;
}

} // namespace korva::cortex_m7
