/*
 * Refills the dependency cell free list: when the inline take finds it empty, a heap block is
 * allocated here, chained to the previous one and split into cells.
 */
#include "core/properties/dependency_cell_pool.h"

#include "core/base/allocator.h"
#include "core/base/heap_owner.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace korva {
namespace detail {

void* take_dependency_cell_from_new_block() {
    DependencyCellPool& pool = DEPENDENCY_CELL_POOL;
    const HeapOwnerScope owner(HeapOwner::DependencyCells);
    // With 8-byte words this is 8 + 32 * 32 = 1032 bytes.
    void* block = heap_allocate(sizeof(void*) + DEPENDENCY_CELL_SIZE * DEPENDENCY_CELLS_PER_BLOCK,
                                alignof(void*));
    *static_cast<void**>(block) = pool.last_block;
    pool.last_block = block;
    ++pool.blocks;
    std::byte* cells = static_cast<std::byte*>(block) + sizeof(void*);
    // The first cell is taken; the others go onto the list in address order.
    for (std::size_t i = DEPENDENCY_CELLS_PER_BLOCK - 1; i > 0; --i) {
        // Each call pushes at the front, so counting down from cell 31 leaves cell 1 as the next
        // one taken.
        give_back_dependency_cell(cells + i * DEPENDENCY_CELL_SIZE);
    }
    return cells;
}

#if defined(__SANITIZE_ADDRESS__)
void poison_free_dependency_cell(void* cell) {
    // The link word is poisoned too, so it must be written before this call and read only after
    // unpoisoning.
    ASAN_POISON_MEMORY_REGION(cell, DEPENDENCY_CELL_SIZE);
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
