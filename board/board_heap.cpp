#include "board/board_heap.h"

namespace korva {

// Constant-initialised: usable before any static constructor has run.
constinit FirstFitHeap ALLOCATOR;

void install_heap(std::span<std::byte> block) {
    ALLOCATOR.init(block);
    set_heap_backend(ALLOCATOR.backend());
}

} // namespace korva
