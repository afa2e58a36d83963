// The level-1 caches and the cycle counter. The data cache is write-back over the external
// RAM, so whatever another bus master reads (the display controller's frame buffer) must be
// cleaned by address first.
#pragma once

#include "board/cortex_m7/mmio.h"

#include <cstddef>
#include <cstdint>

namespace korva::cortex_m7 {

// Invalidates and enables the instruction cache.
void enable_instruction_cache(Mmio& mmio);
// Invalidates the whole data cache by set and way (it holds garbage after reset), then enables
// it.
void enable_data_cache(Mmio& mmio);
// Starts the processor's cycle counter.
void enable_cycle_counter(Mmio& mmio);

// The smallest data-cache line, from the cache type register.
std::uint32_t data_cache_line_bytes(Mmio& mmio);

// Writes back every data-cache line that overlaps the bytes, then waits for the writes to
// complete. A range of more lines than the cache holds is cleaned by set and way instead,
// the whole cache in fewer writes (a whole frame buffer on the board: 1,024 instead of 8,160).
void clean_data_cache(Mmio& mmio, std::uintptr_t address, std::size_t bytes);

} // namespace korva::cortex_m7
