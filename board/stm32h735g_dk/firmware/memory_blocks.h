// The firmware's fixed memory blocks, placed by the linker script: the 200 KiB heap in internal
// RAM, the two frame buffers and the asset section in external RAM, and the debug channel.
#pragma once

#include "board/stm32h735g_dk/debug_channel.h"
#include "board/stm32h735g_dk/discovery_board.h"

#include <cstddef>
#include <cstdint>

namespace korva::stm32h735g_dk {

inline constexpr std::size_t HEAP_BYTES = 204'800;

extern DebugChannel DEBUG_CHANNEL;

// The blocks as the board sees them.
BoardMemory board_memory();

} // namespace korva::stm32h735g_dk
