/*
 * Switches on the processor's instruction cache, data cache and cycle counter, and writes cached
 * data back to memory for other bus masters. Register access goes through the Mmio passed in, so
 * no state is kept here. Cleaning a range reads the line size and cache geometry afresh, then
 * works either address by address or, for large ranges, over the whole cache.
 */
#include "board/cortex_m7/caches.h"

#include "board/cortex_m7/barriers.h"
#include "board/cortex_m7/core_peripherals.h"

#include <bit>

namespace korva::cortex_m7 {
namespace {

// The level-1 data cache's sets and ways, from its size identification register.
struct DataCacheGeometry {
    std::uint32_t last_set;
    std::uint32_t last_way;
    std::uint32_t line_bytes_log2;

    std::uint32_t lines() const { return (last_set + 1) * (last_way + 1); }
};

DataCacheGeometry read_data_cache_geometry(Mmio& mmio) {
    mmio.write(scb::CSSELR, 0); // the level-1 data cache
    data_synchronization_barrier();
    const std::uint32_t geometry = mmio.read(scb::CCSIDR);
    // The set and way fields hold the count minus one. The line field holds log2 of the words
    // minus two, so a field of 1 gives 1 + 4 = 5, meaning 32 bytes.
    return {(geometry >> 13) & 0x7FFF, (geometry >> 3) & 0x3FF, (geometry & 7) + 4};
}

// Cleans every line of the data cache, by set and way.
void clean_whole_data_cache(Mmio& mmio, const DataCacheGeometry& cache) {
    // The way number sits in the top bits of the operand, the set right above the line offset.
    const int way_shift = cache.last_way == 0 ? 0 : std::countl_zero(cache.last_way);
    for (std::uint32_t set = cache.last_set + 1; set-- > 0;) {
        for (std::uint32_t way = cache.last_way + 1; way-- > 0;) {
            // With four ways last_way is 3, which has 30 leading zeros, so the way lands in bits
            // 31 and 30.
            mmio.write(scb::DCCSW, set << cache.line_bytes_log2 | way << way_shift);
        }
    }
}

} // namespace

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
    const DataCacheGeometry cache = read_data_cache_geometry(mmio);
    // Invalidating discards lines without writing them back, so this must run while the cache is
    // still off.
    for (std::uint32_t set = cache.last_set + 1; set-- > 0;) {
        for (std::uint32_t way = cache.last_way + 1; way-- > 0;) {
            mmio.write(scb::DCISW, set << 5 | way << 30);
        }
    }
    data_synchronization_barrier();
    mmio.set_bits(scb::CCR, scb::CCR_DC);
    data_synchronization_barrier();
    instruction_barrier();
}

void enable_cycle_counter(Mmio& mmio) {
    // Trace has to be enabled before the counter's registers can be used.
    mmio.set_bits(dwt::DEMCR, dwt::DEMCR_TRCENA);
    mmio.write(dwt::LAR, dwt::LAR_KEY);
    mmio.write(dwt::CYCCNT, 0);
    mmio.set_bits(dwt::CTRL, dwt::CTRL_CYCCNTENA);
}

std::uint32_t data_cache_line_bytes(Mmio& mmio) {
    const std::uint32_t words_log2 = (mmio.read(scb::CTR) >> 16) & 0xF;
    return 4u << words_log2;
}

void clean_data_cache(Mmio& mmio, std::uintptr_t address, std::size_t bytes) {
    if (bytes == 0) {
        return;
    }
    const std::uint32_t line = data_cache_line_bytes(mmio);
    const std::uintptr_t end = address + bytes;
    std::uintptr_t at = address & ~std::uintptr_t{line - 1};
    // Past this size, walking the cache takes fewer writes than walking the range: with 512 lines
    // of 32 bytes, a range of 261120 bytes would need 8160.
    if (const DataCacheGeometry cache = read_data_cache_geometry(mmio);
        (end - at + line - 1) / line > cache.lines()) {
        clean_whole_data_cache(mmio, cache);
        data_synchronization_barrier();
        instruction_barrier();
        return;
    }
    data_synchronization_barrier();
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
    // Waits for the write-backs to finish, so a caller may then hand the memory to another bus
    // master.
    data_synchronization_barrier();
    instruction_barrier();
}

} // namespace korva::cortex_m7
