// The store of the cells that record dependencies. Every tracked read during an evaluation takes
// a cell and every re-evaluation first gives its cells back, so cells come from a free list
// instead of the heap: re-evaluating a binding that reads what it read before allocates
// nothing, and taking or giving back a cell is a few instructions.
//
// Cells are carved from heap blocks of DEPENDENCY_CELLS_PER_BLOCK cells, so a cell carries no
// allocator header of its own; blocks never go back to the heap, so the pool holds as many cells
// as were ever recorded at once. The blocks are allocated through the heap seam and count in
// its figures; the pool reports how many of their cells are free. Each block begins with a link
// to the block carved before it, which keeps every block reachable from the pool: a leak checker
// does not follow the links of the free list, because free cells are poisoned.
#pragma once

#include <cstddef>

namespace korva {

// Four words: the link to the owner's next cell and a dependency node of three words.
inline constexpr std::size_t DEPENDENCY_CELL_SIZE = 4 * sizeof(void*);
inline constexpr std::size_t DEPENDENCY_CELLS_PER_BLOCK = 32;

struct DependencyCellPoolStats {
    std::size_t blocks = 0;
    std::size_t cells = 0; // carved from the blocks, in use or free
    std::size_t free_cells = 0;

    std::size_t cells_in_use() const { return cells - free_cells; }
};

namespace detail {

struct FreeDependencyCell {
    FreeDependencyCell* next;
};

struct DependencyCellPool {
    FreeDependencyCell* free = nullptr;
    std::size_t blocks = 0;
    std::size_t free_cells = 0;
    // The newest block; each block's first word points at the one carved before.
    void* last_block = nullptr;
};

inline constinit DependencyCellPool DEPENDENCY_CELL_POOL;

// Carves a new block into free cells and takes the first.
void* take_dependency_cell_from_new_block();

#if defined(__SANITIZE_ADDRESS__)
// A free cell is poisoned, so that a use after its release is reported as one.
void poison_free_dependency_cell(void* cell);
void unpoison_dependency_cell(void* cell);
#else
inline void poison_free_dependency_cell(void*) {}
inline void unpoison_dependency_cell(void*) {}
#endif

} // namespace detail

// A cell of DEPENDENCY_CELL_SIZE bytes, word-aligned, with undefined contents. Running out of heap
// for a new block is the fatal allocation failure.
inline void* take_dependency_cell() {
    detail::DependencyCellPool& pool = detail::DEPENDENCY_CELL_POOL;
    detail::FreeDependencyCell* cell = pool.free;
    if (cell == nullptr) [[unlikely]] {
        return detail::take_dependency_cell_from_new_block();
    }
    detail::unpoison_dependency_cell(cell);
    pool.free = cell->next;
    --pool.free_cells;
    return cell;
}

// Returns a cell that take_dependency_cell gave; it is the next one taken.
inline void give_back_dependency_cell(void* cell) {
    detail::DependencyCellPool& pool = detail::DEPENDENCY_CELL_POOL;
    auto* free_cell = static_cast<detail::FreeDependencyCell*>(cell);
    free_cell->next = pool.free;
    pool.free = free_cell;
    ++pool.free_cells;
    detail::poison_free_dependency_cell(cell);
}

DependencyCellPoolStats dependency_cell_pool_stats();

} // namespace korva
