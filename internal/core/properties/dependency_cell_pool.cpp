#include "core/properties/dependency_cell_pool.h"

#include "core/base/allocator.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace korva {
namespace detail {

void* take_dependency_cell_from_new_block() {
    DependencyCellPool& pool = DEPENDENCY_CELL_POOL;
    auto* block = static_cast<std::byte*>(
        heap_allocate(DEPENDENCY_CELL_SIZE * DEPENDENCY_CELLS_PER_BLOCK, alignof(void*)));
    ++pool.blocks;
    // The first cell is taken; the others go onto the list in address order.
    for (std::size_t i = DEPENDENCY_CELLS_PER_BLOCK - 1; i > 0; --i) {
        give_back_dependency_cell(block + i * DEPENDENCY_CELL_SIZE);
    }
    return block;
}

#if defined(__SANITIZE_ADDRESS__)
// The link word stays readable: the leak checker ignores pointers kept in poisoned memory, and
// the free list is the only thing that keeps a block whose first cell is free reachable.
void poison_free_dependency_cell(void* cell) {
    ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(cell) + sizeof(FreeDependencyCell),
                              DEPENDENCY_CELL_SIZE - sizeof(FreeDependencyCell));
}
void unpoison_dependency_cell(void* cell) {
    ASAN_UNPOISON_MEMORY_REGION(cell, DEPENDENCY_CELL_SIZE);
}
#endif

} // namespace detail

DependencyCellPoolStats dependency_cell_pool_stats() {
    const detail::DependencyCellPool& pool = detail::DEPENDENCY_CELL_POOL;
    return {pool.blocks, pool.blocks * DEPENDENCY_CELLS_PER_BLOCK, pool.free_cells};
}

} // namespace korva
