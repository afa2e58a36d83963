// The emulated firmware's memory blocks, placed by the linker script: the 200 KiB heap in
// SSRAM2/3, the two frame buffers and the asset section in PSRAM, and the bookkeeping block of
// the run. The board over them is made on first use.
#pragma once

#include "board/mps2_an500/emulated_board.h"

#include <memory_resource>

namespace korva::mps2_an500 {

EmulatedBoard& emulated_board();

// The run's own memory (touch script, log records, messages), a block of PSRAM that is never
// freed; the entry makes it the default memory resource before anything else. Running out of
// it is the fatal "std::bad_alloc".
std::pmr::memory_resource& emulator_memory();

} // namespace korva::mps2_an500
