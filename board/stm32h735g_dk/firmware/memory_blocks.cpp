#include "board/stm32h735g_dk/firmware/memory_blocks.h"

// Placed by the linker script: the frame buffers at the start of external RAM, the asset
// section right after them (its image sits at offset 0 of the external flash).
extern "C" {
extern korva::Rgb565Pixel FB1[];
extern korva::Rgb565Pixel FB2[];
extern std::uint8_t __assets_start[];
extern std::uint8_t __assets_end[];
}

namespace korva::stm32h735g_dk {

// Zero-initialised data in internal RAM: the heap is handed to the allocator at init.
alignas(16) std::byte HEAP[HEAP_BYTES];
DebugChannel DEBUG_CHANNEL;

BoardMemory board_memory() {
    return BoardMemory{
        .heap = HEAP,
        .fb1 = {FB1, FRAME_BUFFER_PIXELS},
        .fb2 = {FB2, FRAME_BUFFER_PIXELS},
        .assets = {__assets_start, static_cast<std::size_t>(__assets_end - __assets_start)},
    };
}

} // namespace korva::stm32h735g_dk
