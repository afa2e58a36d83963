// ALLOCATOR: the one heap of a board, a first-fit heap over the board's heap block, installed
// behind the allocator seam. Setting it up is the first thing a board's init does: nothing may
// allocate before it.
#pragma once

#include "board/first_fit_heap.h"

#include <cstddef>
#include <span>

namespace korva {

extern FirstFitHeap ALLOCATOR;

// Hands the block to ALLOCATOR and routes every allocation of the runtime to it.
void install_heap(std::span<std::byte> block);

} // namespace korva
