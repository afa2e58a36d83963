/*
 * Carries out one indirect command at a time by polling the controller's registers. write() and
 * read() share one frame: wait until the controller is idle, let start_command() program the
 * phases, move the data bytes through the FIFO, and let finish_command() collect the outcome and
 * clear the flags for the next command.
 */
#include "board/stm32h735g_dk/octospi.h"

#include "core/base/fatal.h"

namespace korva::stm32h735g_dk {

// An octal read with address and data gives 4 | 1 << 4 | 4 << 8 | 3 << 12 | 4 << 24 = 0x04003414;
// a write enable, with neither, gives just 1.
std::uint32_t octospi_ccr(const OctoSpiCommand& command, bool has_data) {
    const auto lines = static_cast<std::uint32_t>(command.lines);
    const std::uint32_t instruction_size = command.instruction_bytes - 1u; // 0: 8-bit, 1: 16-bit
    std::uint32_t ccr = lines | instruction_size << 4;
    if (command.address) {
        constexpr std::uint32_t address_32_bits = 3;
        ccr |= lines << 8 | address_32_bits << 12;
    }
    if (has_data) {
        ccr |= lines << 24;
    }
    return ccr;
}

void OctoSpi::start_command(const OctoSpiCommand& command, std::uint32_t mode,
                            std::size_t data_bytes) {
    mmio_.modify(reg(octospi::CR), octospi::CR_FMODE_MASK, mode);
    if (data_bytes > 0) {
        // The register holds the length minus one, so 32 bytes are written as 31.
        mmio_.write(reg(octospi::DLR), static_cast<std::uint32_t>(data_bytes - 1));
    }
    mmio_.write(reg(octospi::CCR), octospi_ccr(command, data_bytes > 0));
    // Only the low five bits are replaced, so dummy_cycles must not exceed 31.
    mmio_.modify(reg(octospi::TCR), 0x1F, command.dummy_cycles);
    // The command goes out on the write of its last phase register: the address when there is
    // one, otherwise the instruction.
    mmio_.write(reg(octospi::IR), command.instruction);
    if (command.address) {
        mmio_.write(reg(octospi::AR), *command.address);
    }
}

Result<Ok, BusError> OctoSpi::finish_command() {
    Result<Ok, BusError> done =
        mmio_.wait_for_any(reg(octospi::SR), octospi::SR_TCF | octospi::SR_TEF);
    // The wait ends on either flag, so success has to be told from a transfer error here. An error
    // wins over a timeout, and both flags are cleared in every case, or the next command would end
    // on an old one.
    const bool failed = (mmio_.read(reg(octospi::SR)) & octospi::SR_TEF) != 0;
    mmio_.write(reg(octospi::FCR), octospi::FCR_CTCF | octospi::FCR_CTEF);
    if (failed) {
        return Err(BusError::Bus);
    }
    return done;
}

Result<Ok, BusError> OctoSpi::write(const OctoSpiCommand& command,
                                    std::span<const std::uint8_t> data) {
    Result<Ok, BusError> idle = mmio_.wait_for(reg(octospi::SR), octospi::SR_BUSY, 0);
    if (idle.is_err()) {
        return idle;
    }
    start_command(command, octospi::CR_FMODE_WRITE, data.size());
    for (std::uint8_t byte : data) {
        // Byte access, because a 32-bit write would push four bytes into the FIFO.
        mmio_.write8(reg(octospi::DR), byte);
    }
    return finish_command();
}

Result<Ok, BusError> OctoSpi::read(const OctoSpiCommand& command, std::span<std::uint8_t> buffer) {
    // An empty buffer would make start_command() leave out the data phase.
    KORVA_ASSERT(!buffer.empty() && buffer.size() <= 32);
    Result<Ok, BusError> idle = mmio_.wait_for(reg(octospi::SR), octospi::SR_BUSY, 0);
    if (idle.is_err()) {
        return idle;
    }
    start_command(command, octospi::CR_FMODE_READ, buffer.size());
    for (std::uint8_t& byte : buffer) {
        // Wait for the byte in the FIFO, not for the end: the end comes only once the FIFO
        // has taken every byte.
        Result<Ok, BusError> arrived =
            mmio_.wait_for_any(reg(octospi::SR), octospi::SR_FLEVEL_MASK);
        if (arrived.is_err()) {
            // Called to clear the flags before the next command; its own result is dropped so that
            // the caller gets the timeout.
            static_cast<void>(finish_command());
            return arrived;
        }
        byte = mmio_.read8(reg(octospi::DR));
    }
    return finish_command();
}

} // namespace korva::stm32h735g_dk
