/*
 * Checks the pool that hands out fixed-size dependency cells. Taking a cell pops a free list,
 * giving one back pushes it, and an empty list is refilled by carving one heap block into
 * DEPENDENCY_CELLS_PER_BLOCK cells. The pool is shared by the whole program, so the tests compare
 * statistics before and after instead of expecting absolute totals, and return the cells they
 * take. Builds with the address sanitizer also check which words of a free cell are poisoned.
 */
#include "core/base/allocator.h"
#include "core/properties/dependency_cell_pool.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace korva {
namespace {

// Takes every free cell, and returns them.
std::vector<void*> take_all_free_cells() {
    std::vector<void*> cells;
    cells.reserve(dependency_cell_pool_stats().free_cells);
    // Stops at zero, because one more take would fetch a new block and the list would never stay
    // empty.
    while (dependency_cell_pool_stats().free_cells > 0) {
        cells.push_back(take_dependency_cell());
    }
    return cells;
}

TEST(DependencyCellPoolTest, AnEmptyListIsRefilledByOneBlockFromTheHeap) {
    std::vector<void*> cells = take_all_free_cells();
    const DependencyCellPoolStats before = dependency_cell_pool_stats();
    // Taken after the vector has its storage, so the growth measured below comes from the refill
    // alone.
    const HeapStats heap_before = heap_stats();

    void* cell = take_dependency_cell();
    const DependencyCellPoolStats after = dependency_cell_pool_stats();
    EXPECT_EQ(after.blocks, before.blocks + 1);
    EXPECT_EQ(after.cells, before.cells + DEPENDENCY_CELLS_PER_BLOCK);
    // The refill adds a full block of cells and the take that caused it removes one.
    EXPECT_EQ(after.free_cells, DEPENDENCY_CELLS_PER_BLOCK - 1);
    EXPECT_EQ(heap_stats().allocation_count, heap_before.allocation_count + 1);
    // A lower bound only: the block may take more bytes than its cells.
    EXPECT_GE(heap_stats().current_bytes,
              heap_before.current_bytes + DEPENDENCY_CELLS_PER_BLOCK * DEPENDENCY_CELL_SIZE);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cell) % alignof(void*), 0u);

    // The block's other cells follow it, so a binding's cells sit side by side.
    void* neighbour = take_dependency_cell();
    EXPECT_EQ(static_cast<std::byte*>(neighbour) - static_cast<std::byte*>(cell),
              static_cast<std::ptrdiff_t>(DEPENDENCY_CELL_SIZE));
    give_back_dependency_cell(neighbour);
    cells.push_back(cell);
    for (void* taken : cells) {
        give_back_dependency_cell(taken);
    }
    EXPECT_EQ(dependency_cell_pool_stats().cells_in_use(), before.cells_in_use());
}

TEST(DependencyCellPoolTest, AGivenBackCellIsTheNextTakenWithoutAllocating) {
    void* first = take_dependency_cell();
    void* second = take_dependency_cell();
    // Starts after both takes, since either of them could have needed a new block.
    const AllocationCounter counter;
    give_back_dependency_cell(first);
    give_back_dependency_cell(second);
    // The list works last in, first out, so the cells come back in the reverse of the order they
    // were returned.
    EXPECT_EQ(take_dependency_cell(), second);
    EXPECT_EQ(take_dependency_cell(), first);
    EXPECT_EQ(counter.allocations(), 0u);
    give_back_dependency_cell(first);
    give_back_dependency_cell(second);
}

#if defined(__SANITIZE_ADDRESS__)
// The write goes to the second word, because the first holds the free list's link and stays
// accessible. It is volatile so that the compiler keeps a store that nothing reads.
TEST(DependencyCellPoolDeathTest, TouchingAGivenBackCellIsReported) {
    EXPECT_DEATH(
        {
            auto* cell = static_cast<std::uintptr_t*>(take_dependency_cell());
            give_back_dependency_cell(cell);
            *static_cast<volatile std::uintptr_t*>(cell + 1) = 1;
        },
        "use-after-poison");
}

// The leak checker does not follow pointers kept in poisoned memory: the free list's links must
// stay readable, or a block whose first cell is free deep in the list counts as leaked.
TEST(DependencyCellPoolTest, TheLinksOfFreeCellsStayVisibleToTheLeakChecker) {
    auto* cell = static_cast<std::uintptr_t*>(take_dependency_cell());
    give_back_dependency_cell(cell);
    EXPECT_FALSE(__asan_address_is_poisoned(cell));
    EXPECT_TRUE(__asan_address_is_poisoned(cell + 1));
    // The cell is usable again once taken, and the link read from its first word has led the pool
    // back to it.
    EXPECT_EQ(take_dependency_cell(), cell);
    give_back_dependency_cell(cell);
}
#endif

} // namespace
} // namespace korva
