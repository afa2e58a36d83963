/*
 * Turns the processor's caches and cycle counter on and writes cached data back to memory, all
 * through register writes on the mmio it is given. Each cache is invalidated before its enable bit
 * is set, because its contents after reset are undefined. Barriers around those steps make one
 * take effect before the next begins.
 */
#include "board/stm32h735g_dk/caches.h"

#include "board/stm32h735g_dk/barriers.h"
#include "board/stm32h735g_dk/core_peripherals.h"

namespace korva::stm32h735g_dk {

void enable_instruction_cache(Mmio& mmio) {
    data_synchronization_barrier();
    instruction_barrier();
    mmio.write(scb::ICIALLU, 0);
    data_synchronization_barrier();
    instruction_barrier();
    mmio.set_bits(scb::CCR, scb::CCR_IC);
    data_synchronization_barrier();
    instruction_barrier();
}

void enable_data_cache(Mmio& mmio) {
    mmio.write(scb::CSSELR, 0); // the level-1 data cache
    data_synchronization_barrier();
    // The geometry fields hold the number of sets and ways minus one. A 32 KiB cache with four
    // ways and 32-byte lines reads 255 and 3, so the loops make 256 × 4 = 1024 writes.
    const std::uint32_t geometry = mmio.read(scb::CCSIDR);
    const std::uint32_t last_set = (geometry >> 13) & 0x7FFF;
    const std::uint32_t last_way = (geometry >> 3) & 0x3FF;
    for (std::uint32_t set = last_set + 1; set-- > 0;) {
        for (std::uint32_t way = last_way + 1; way-- > 0;) {
            // The shifts fit 32-byte lines (set from bit 5) and four ways (way in bits 31:30).
            mmio.write(scb::DCISW, set << 5 | way << 30);
        }
    }
    data_synchronization_barrier();
    mmio.set_bits(scb::CCR, scb::CCR_DC);
    data_synchronization_barrier();
    instruction_barrier();
}

void enable_cycle_counter(Mmio& mmio) {
    // Trace must be enabled and the lock opened before the counter registers accept writes.
    mmio.set_bits(dwt::DEMCR, dwt::DEMCR_TRCENA);
    mmio.write(dwt::LAR, dwt::LAR_KEY);
    mmio.write(dwt::CYCCNT, 0);
    mmio.set_bits(dwt::CTRL, dwt::CTRL_CYCCNTENA);
}

std::uint32_t data_cache_line_bytes(Mmio& mmio) {
    // The field is the base-two logarithm of the line length in words: 3 gives 4 << 3 = 32 bytes.
    const std::uint32_t words_log2 = (mmio.read(scb::CTR) >> 16) & 0xF;
    return 4u << words_log2;
}

void clean_data_cache(Mmio& mmio, std::uintptr_t address, std::size_t bytes) {
    if (bytes == 0) {
        return;
    }
    const std::uint32_t line = data_cache_line_bytes(mmio);
    const std::uintptr_t end = address + bytes;
    data_synchronization_barrier();
    // Rounds down to a line start, so a partly covered first line is written back too. With
    // 32-byte lines, 300 bytes at 0x1005 run from 0x1000 to 0x1131: one pass of eight lines, then
    // 0x1100 and 0x1120 in the tail loop.
    std::uintptr_t at = address & ~std::uintptr_t{line - 1};
    // Eight lines a loop: a frame's lines are many, and the loop's own instructions would
    // otherwise outnumber the maintenance writes.
    for (const std::uintptr_t step = 8 * line; at < end && end - at > 7 * line; at += step) {
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at));
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at + line));
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at + 2 * line));
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at + 3 * line));
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at + 4 * line));
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at + 5 * line));
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at + 6 * line));
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at + 7 * line));
    }
    for (; at < end; at += line) {
        mmio.write(scb::DCCMVAC, static_cast<std::uint32_t>(at));
    }
    data_synchronization_barrier();
    instruction_barrier();
}

} // namespace korva::stm32h735g_dk
