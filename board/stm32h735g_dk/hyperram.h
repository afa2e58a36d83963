// The 16 MiB HyperRAM on OctoSPI2, memory-mapped at 0x70000000 once set up.
#pragma once

#include "board/stm32h735g_dk/register_seam.h"

#include <cstdint>

namespace korva::stm32h735g_dk {

inline constexpr std::uint32_t HYPERRAM_WINDOW = 0x7000'0000;
inline constexpr std::uint32_t HYPERRAM_BYTES = 1u << 24;

struct HyperRamConfig {
    std::uint32_t frequency_hz = 80'000'000; // at most; the prescaler rounds down
    std::uint32_t device_size_log2 = 24;
    // The device refreshes itself only while its chip select is high, so no transaction may
    // keep it low for longer than this.
    std::uint32_t refresh_interval_ns = 4'000;
    std::uint32_t read_write_recovery_cycles = 4;
    std::uint32_t initial_latency_cycles = 6;
};

// The OctoSPI registers for the configuration at this kernel clock.
struct HyperRamRegisters {
    std::uint32_t dcr1;
    std::uint32_t dcr2;
    std::uint32_t dcr3;
    std::uint32_t dcr4;
    std::uint32_t hlcr;
};
HyperRamRegisters hyperram_registers(std::uint32_t kernel_hz, const HyperRamConfig& config);

// Resets OctoSPI2, configures it for the HyperBus memory space and maps the memory. Returns the
// base address of the window.
std::uint32_t enable_hyperram(Mmio& mmio, std::uint32_t kernel_hz,
                              const HyperRamConfig& config = HyperRamConfig{});

} // namespace korva::stm32h735g_dk
