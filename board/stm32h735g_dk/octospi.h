// The OctoSPI controllers: indirect commands (instruction, address, dummy cycles, data) and
// the memory-mapped mode. OctoSPI1 drives the octal flash, OctoSPI2 the HyperRAM.
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>
#include <optional>
#include <span>

namespace korva::stm32h735g_dk {

inline constexpr std::uint32_t OCTOSPI1 = 0x5200'5000;
inline constexpr std::uint32_t OCTOSPI2 = 0x5200'A000;

namespace octospi {
inline constexpr std::uint32_t CR = 0x000;
inline constexpr std::uint32_t DCR1 = 0x008;
inline constexpr std::uint32_t DCR2 = 0x00C;
inline constexpr std::uint32_t DCR3 = 0x010;
inline constexpr std::uint32_t DCR4 = 0x014;
inline constexpr std::uint32_t SR = 0x020;
inline constexpr std::uint32_t FCR = 0x024;
inline constexpr std::uint32_t DLR = 0x040;
inline constexpr std::uint32_t AR = 0x048;
inline constexpr std::uint32_t DR = 0x050;
inline constexpr std::uint32_t CCR = 0x100;
inline constexpr std::uint32_t TCR = 0x108;
inline constexpr std::uint32_t IR = 0x110;
inline constexpr std::uint32_t WCCR = 0x180;
inline constexpr std::uint32_t WTCR = 0x188;
inline constexpr std::uint32_t HLCR = 0x200;

inline constexpr std::uint32_t CR_EN = bit(0);
inline constexpr std::uint32_t CR_FTHRES_4_BYTES = 3 << 8;
inline constexpr std::uint32_t CR_FMODE_MASK = 0x3u << 28;
inline constexpr std::uint32_t CR_FMODE_WRITE = 0x0u << 28;
inline constexpr std::uint32_t CR_FMODE_READ = 0x1u << 28;
inline constexpr std::uint32_t CR_FMODE_MEMORY_MAPPED = 0x3u << 28;

inline constexpr std::uint32_t SR_TEF = bit(0);
inline constexpr std::uint32_t SR_TCF = bit(1);
inline constexpr std::uint32_t SR_BUSY = bit(5);
inline constexpr std::uint32_t SR_FLEVEL_MASK = 0x3F << 8;
inline constexpr std::uint32_t FCR_CTEF = bit(0);
inline constexpr std::uint32_t FCR_CTCF = bit(1);

inline constexpr std::uint32_t TCR_DHQC = bit(28);
} // namespace octospi

// How many lines a phase of a command uses; None leaves the phase out.
enum class Lines : std::uint8_t { None = 0, One = 1, Two = 2, Four = 3, Eight = 4 };

// One indirect command, as the flash's command table lists it.
struct OctoSpiCommand {
    std::uint16_t instruction = 0;
    std::uint8_t instruction_bytes = 1;   // 1 or 2
    std::optional<std::uint32_t> address; // four bytes when present
    std::uint8_t dummy_cycles = 0;
    Lines lines = Lines::One; // for every phase present
};

// The communication configuration register for the command: each present phase on the
// command's lines, single data rate.
std::uint32_t octospi_ccr(const OctoSpiCommand& command, bool has_data);

// The prescaler field that divides the kernel clock to at most the wanted frequency.
constexpr std::uint32_t octospi_prescaler(std::uint32_t kernel_hz, std::uint32_t wanted_hz) {
    return (kernel_hz + wanted_hz - 1) / wanted_hz - 1;
}
constexpr std::uint32_t octospi_frequency(std::uint32_t kernel_hz, std::uint32_t prescaler) {
    return kernel_hz / (prescaler + 1);
}

class OctoSpi {
public:
    OctoSpi(Mmio& mmio, std::uint32_t base)
        : mmio_(mmio)
        , base_(base) {}

    // Sends the command with no data, or with the given bytes.
    Result<Ok, BusError> write(const OctoSpiCommand& command, std::span<const std::uint8_t> data);
    // Sends the command and reads into the buffer (1 to 32 bytes, one FIFO's worth).
    Result<Ok, BusError> read(const OctoSpiCommand& command, std::span<std::uint8_t> buffer);

    std::uint32_t reg(std::uint32_t offset) const { return base_ + offset; }
    Mmio& mmio() const { return mmio_; }

private:
    void start_command(const OctoSpiCommand& command, std::uint32_t mode, std::size_t data_bytes);
    Result<Ok, BusError> finish_command();

    Mmio& mmio_;
    std::uint32_t base_;
};

} // namespace korva::stm32h735g_dk
