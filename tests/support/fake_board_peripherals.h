// Models of the discovery board's peripherals over a FakeRegisters block: the clock tree's
// ready flags, the system tick, the caches' geometry, the octal flash behind OctoSPI1, the
// HyperRAM controller and the FT5336 behind I2C4. Each records what a test needs to check.
#pragma once

#include "board/cortex_m7/core_peripherals.h"
#include "board/stm32h735g_dk/i2c.h"
#include "board/stm32h735g_dk/octospi.h"
#include "board/stm32h735g_dk/rcc.h"
#include "support/fake_registers.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace korva::test_support {

// Ready flags that follow their enables, the supply at its reset value, a tick that has always
// just wrapped, and a 4-way data cache of 256 sets with 32-byte lines.
inline void model_core_and_clocks(FakeRegisters& regs) {
    namespace s = stm32h735g_dk;
    namespace core = cortex_m7;
    regs.values[s::pwr::CR3] = s::pwr::SMPSEN | s::pwr::LDOEN;
    regs.read_hooks[s::pwr::CSR1] = [](std::uint32_t v) { return v | s::pwr::ACTVOSRDY; };
    regs.read_hooks[s::pwr::D3CR] = [](std::uint32_t v) { return v | s::pwr::VOSRDY; };
    regs.read_hooks[s::rcc::CR] = [](std::uint32_t v) {
        // Each ready flag sits one bit above its enable.
        for (std::uint32_t on : {s::rcc::HSEON, s::rcc::PLL1ON, s::rcc::PLL2ON, s::rcc::PLL3ON}) {
            if ((v & on) != 0) {
                v |= on << 1;
            }
        }
        return v;
    };
    regs.read_hooks[s::rcc::CFGR] = [](std::uint32_t v) { return v | (v & s::rcc::SW_MASK) << 3; };
    regs.read_hooks[core::systick::CSR] = [](std::uint32_t v) {
        return v | core::systick::COUNTFLAG;
    };
    regs.values[core::scb::CTR] = 3u << 16;                    // smallest data line: 8 words
    regs.values[core::scb::CCSIDR] = 255u << 13 | 3u << 3 | 1; // 256 sets, 4 ways, 32-byte lines
}

// An OctoSPI controller in indirect mode in front of a device: records each command as it
// starts and answers reads from the device model.
class FakeOctoSpi {
public:
    struct Command {
        std::uint32_t instruction;
        std::uint32_t ccr;
        std::uint32_t dummy_cycles;
        std::optional<std::uint32_t> address;
        std::uint32_t length;           // data bytes
        std::vector<std::uint8_t> data; // bytes written
        friend bool operator==(const Command&, const Command&) = default;
    };

    FakeOctoSpi(FakeRegisters& regs, std::uint32_t base)
        : regs_(regs)
        , base_(base) {
        namespace o = stm32h735g_dk::octospi;
        regs.write_hooks[base + o::IR] = [this](std::uint32_t) {
            if ((ccr() & (0x7u << 8)) == 0) {
                start(std::nullopt);
            }
        };
        regs.write_hooks[base + o::AR] = [this](std::uint32_t address) { start(address); };
        regs.read_hooks[base + o::SR] = [this](std::uint32_t) {
            return (transfer_complete_ ? o::SR_TCF : 0) | static_cast<std::uint32_t>(fifo_.size())
                                                              << 8;
        };
        regs.write_hooks[base + o::FCR] = [this](std::uint32_t v) {
            if ((v & o::FCR_CTCF) != 0) {
                transfer_complete_ = false;
            }
        };
        regs.read8_hooks[base + o::DR] = [this] {
            const std::uint8_t byte = fifo_.empty() ? 0 : fifo_.front();
            if (!fifo_.empty()) {
                fifo_.pop_front();
            }
            return byte;
        };
        regs.write8_hooks[base + o::DR] = [this](std::uint8_t byte) {
            Command& command = commands.back();
            command.data.push_back(byte);
            if (command.data.size() == command.length) {
                on_write(command);
                transfer_complete_ = true;
            }
        };
    }
    virtual ~FakeOctoSpi() = default;

    std::vector<Command> commands;

protected:
    // The device's answer to a read command, or its reaction to a written one.
    virtual std::vector<std::uint8_t> on_read(const Command& command) = 0;
    virtual void on_write(const Command&) {}

private:
    std::uint32_t ccr() { return regs_.values[base_ + stm32h735g_dk::octospi::CCR]; }

    void start(std::optional<std::uint32_t> address) {
        namespace o = stm32h735g_dk::octospi;
        const std::uint32_t cr = regs_.values[base_ + o::CR];
        const bool has_data = (ccr() & (0x7u << 24)) != 0;
        Command command{regs_.values[base_ + o::IR],
                        ccr(),
                        regs_.values[base_ + o::TCR] & 0x1F,
                        address,
                        has_data ? regs_.values[base_ + o::DLR] + 1 : 0,
                        {}};
        commands.push_back(command);
        if ((cr & o::CR_FMODE_MASK) == o::CR_FMODE_READ) {
            for (std::uint8_t byte : on_read(command)) {
                fifo_.push_back(byte);
            }
            transfer_complete_ = true;
        } else if (!has_data) {
            on_write(command);
            transfer_complete_ = true;
        }
    }

    FakeRegisters& regs_;
    std::uint32_t base_;
    std::deque<std::uint8_t> fifo_;
    bool transfer_complete_ = false;
};

// The octal flash: single-line commands until configuration register 2 says octal, after a
// write enable; then eight-line commands only. Reads of the array answer from the image.
class FakeOctalFlash final : public FakeOctoSpi {
public:
    FakeOctalFlash(FakeRegisters& regs, std::vector<std::uint8_t> flash_image)
        : FakeOctoSpi(regs, stm32h735g_dk::OCTOSPI1)
        , image(std::move(flash_image)) {}

    std::vector<std::uint8_t> image;
    std::uint8_t configuration_register_2 = 0;
    bool write_enabled = false;

private:
    bool speaks_octal(const Command& c) const {
        constexpr std::uint32_t eight_lines = 0x4;
        return configuration_register_2 == 1 ? (c.ccr & 0x7) == eight_lines : (c.ccr & 0x7) == 1;
    }

    std::vector<std::uint8_t> on_read(const Command& c) override {
        std::vector<std::uint8_t> answer(c.length, 0xFF); // what a confused device returns
        if (!speaks_octal(c) || !c.address) {
            return answer;
        }
        if (c.instruction == 0x718E && c.dummy_cycles == 5 && *c.address == 0) {
            answer[0] = configuration_register_2;
        } else if (c.instruction == 0xEC13 && c.dummy_cycles == 20) {
            for (std::uint32_t i = 0; i < c.length && *c.address + i < image.size(); ++i) {
                answer[i] = image[*c.address + i];
            }
        }
        return answer;
    }
    void on_write(const Command& c) override {
        if (!speaks_octal(c)) {
            return;
        }
        if (c.instruction == 0x06) {
            write_enabled = true;
        } else if (c.instruction == 0x72 && write_enabled && c.address == 0u &&
                   c.data.size() == 1) {
            configuration_register_2 = c.data[0];
            write_enabled = false;
        }
    }
};

// The FT5336 behind I2C4: a register file, read with a register-address write and a repeated
// start, as the controller's flags show it. Records every CR2 value written.
class FakeTouchBus {
public:
    explicit FakeTouchBus(FakeRegisters& regs, std::uint8_t device_address = 0x38)
        : regs_(regs)
        , device_address_(device_address) {
        namespace i = stm32h735g_dk::i2c;
        constexpr std::uint32_t base = stm32h735g_dk::I2C4;
        regs.write_hooks[base + i::CR2] = [this](std::uint32_t v) { on_control(v); };
        regs.write_hooks[base + i::TXDR] = [this](std::uint32_t v) {
            pointer_ = static_cast<std::uint8_t>(v);
            status_ &= ~i::ISR_TXIS;
            status_ |= i::ISR_TC;
        };
        regs.read_hooks[base + i::ISR] = [this](std::uint32_t) { return status_; };
        regs.write_hooks[base + i::ICR] = [this](std::uint32_t v) { status_ &= ~v; };
        regs.read_hooks[base + i::RXDR] = [this](std::uint32_t) {
            const std::uint8_t byte = rx_.empty() ? 0 : rx_.front();
            if (!rx_.empty()) {
                rx_.pop_front();
            }
            if (rx_.empty()) {
                status_ = (status_ & ~i::ISR_RXNE) | i::ISR_STOPF; // automatic end
            }
            return std::uint32_t{byte};
        };
    }

    std::array<std::uint8_t, 256> registers{};
    std::vector<std::uint32_t> control_writes; // CR2 values that start a transfer

private:
    void on_control(std::uint32_t v) {
        namespace i = stm32h735g_dk::i2c;
        if ((v & i::CR2_STOP) != 0) {
            status_ |= i::ISR_STOPF;
        }
        if ((v & i::CR2_START) == 0) {
            return;
        }
        // The controller clears START once the start condition is out.
        regs_.values[stm32h735g_dk::I2C4 + i::CR2] = v & ~i::CR2_START;
        control_writes.push_back(v);
        status_ &= ~(i::ISR_TC | i::ISR_TXIS);
        if (((v >> 1) & 0x7F) != device_address_) {
            status_ |= i::ISR_NACKF | i::ISR_STOPF;
            return;
        }
        if ((v & i::CR2_RD_WRN) == 0) {
            status_ |= i::ISR_TXIS;
            return;
        }
        const std::uint32_t count = (v >> 16) & 0xFF;
        for (std::uint32_t n = 0; n < count; ++n) {
            rx_.push_back(registers[static_cast<std::uint8_t>(pointer_ + n)]);
        }
        status_ |= i::ISR_RXNE;
    }

    FakeRegisters& regs_;
    std::uint8_t device_address_;
    std::uint32_t status_ = 0;
    std::uint8_t pointer_ = 0;
    std::deque<std::uint8_t> rx_;
};

} // namespace korva::test_support
