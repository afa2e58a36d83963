#include "board/stm32h735g_dk/hyperram.h"

#include "board/stm32h735g_dk/octospi.h"
#include "board/stm32h735g_dk/rcc.h"

namespace korva::stm32h735g_dk {
namespace {

constexpr std::uint32_t MEMORY_TYPE_HYPERBUS_MEMORY = 0x4;
constexpr std::uint32_t CHIP_SELECT_HIGH_CYCLES = 4;
// The two dies of the device meet at 8 MiB; no burst may cross there.
constexpr std::uint32_t CHIP_SELECT_BOUNDARY_LOG2 = 23;
// Eight lines at double data rate for address and data, the read-write data strobe on, no
// instruction phase: what the memory-mapped reads and writes send.
constexpr std::uint32_t HYPERBUS_CCR = 0x2C00'3C00;

} // namespace

HyperRamRegisters hyperram_registers(std::uint32_t kernel_hz, const HyperRamConfig& config) {
    const std::uint32_t prescaler = octospi_prescaler(kernel_hz, config.frequency_hz);
    const std::uint32_t frequency = octospi_frequency(kernel_hz, prescaler);
    const auto refresh_cycles = static_cast<std::uint32_t>(
        std::uint64_t{config.refresh_interval_ns} * frequency / 1'000'000'000u);
    constexpr std::uint32_t fixed_latency = bit(0);
    return HyperRamRegisters{
        .dcr1 = MEMORY_TYPE_HYPERBUS_MEMORY << 24 | (config.device_size_log2 - 1) << 16 |
                (CHIP_SELECT_HIGH_CYCLES - 1) << 8,
        .dcr2 = prescaler,
        .dcr3 = CHIP_SELECT_BOUNDARY_LOG2 << 16,
        .dcr4 = refresh_cycles,
        .hlcr = config.read_write_recovery_cycles << 16 | config.initial_latency_cycles << 8 |
                fixed_latency,
    };
}

std::uint32_t enable_hyperram(Mmio& mmio, std::uint32_t kernel_hz, const HyperRamConfig& config) {
    rcc::enable_clock(mmio, rcc::AHB3ENR, rcc::OSPI2EN);
    rcc::pulse_reset(mmio, rcc::AHB3RSTR, rcc::OSPI2EN);
    const OctoSpi controller(mmio, OCTOSPI2);
    const HyperRamRegisters registers = hyperram_registers(kernel_hz, config);
    mmio.write(controller.reg(octospi::DCR1), registers.dcr1);
    mmio.write(controller.reg(octospi::DCR2), registers.dcr2);
    mmio.write(controller.reg(octospi::DCR3), registers.dcr3);
    mmio.write(controller.reg(octospi::DCR4), registers.dcr4);
    mmio.write(controller.reg(octospi::CR), octospi::CR_FTHRES_4_BYTES);
    static_cast<void>(mmio.wait_for(controller.reg(octospi::SR), octospi::SR_BUSY, 0).unwrap());
    mmio.write(controller.reg(octospi::TCR), octospi::TCR_DHQC);
    mmio.set_bits(controller.reg(octospi::CR), octospi::CR_EN);
    mmio.write(controller.reg(octospi::HLCR), registers.hlcr);
    mmio.write(controller.reg(octospi::CCR), HYPERBUS_CCR);
    mmio.write(controller.reg(octospi::WCCR), HYPERBUS_CCR);
    mmio.write(controller.reg(octospi::WTCR), 0);
    // A stale unaligned address when the mapping starts can lock the controller up.
    mmio.write(controller.reg(octospi::DLR), 0);
    mmio.write(controller.reg(octospi::AR), 0);
    mmio.modify(controller.reg(octospi::CR), octospi::CR_FMODE_MASK,
                octospi::CR_FMODE_MEMORY_MAPPED);
    return HYPERRAM_WINDOW;
}

} // namespace korva::stm32h735g_dk
