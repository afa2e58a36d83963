#include "board/board_heap.h"
#include "board/first_fit_heap.h"
#include "core/base/allocator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

constexpr std::size_t G = FirstFitHeap::GRANULE;

class FirstFitHeapTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so no block or peak figure carries over from
    // one to the next.
    void SetUp() override { heap.init(storage); }

    // The aligned start leaves init nothing to trim, so the capacity is all 4096 bytes; the exact
    // figures in the tests depend on that.
    alignas(64) std::byte storage[4096];
    FirstFitHeap heap;
};

TEST_F(FirstFitHeapTest, StartsAsOneFreeBlock) {
    const FirstFitHeapStats stats = heap.stats();
    EXPECT_EQ(stats.capacity_bytes, sizeof storage);
    EXPECT_EQ(stats.used_bytes, 0u);
    EXPECT_EQ(stats.free_blocks, 1u);
    // The block's header is all that one allocation cannot have.
    EXPECT_EQ(stats.largest_free_block, sizeof storage - G);
}

TEST_F(FirstFitHeapTest, AllocationsAreAlignedDisjointAndRoundedToTheGranule) {
    std::vector<std::byte*> blocks;
    // A request for 0 bytes must still give a block of its own with at least one usable byte,
    // hence the max with 1 below.
    for (std::size_t size : {1u, 7u, 24u, 100u, 0u}) {
        auto* block = static_cast<std::byte*>(heap.allocate(size, G));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % G, 0u);
        EXPECT_GE(heap.block_size(block), std::max<std::size_t>(size, 1));
        EXPECT_EQ(heap.block_size(block) % G, 0u);
        // Fills the whole usable size rather than the requested one, so that a block_size() that
        // reached into a neighbour's header would upset the later allocations and size reads.
        std::fill_n(block, heap.block_size(block), std::byte{0xAB});
        blocks.push_back(block);
    }
    // Sorted by address so that comparing each block's end with the next one's start is enough to
    // show that no two overlap.
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_LE(blocks[i - 1] + heap.block_size(blocks[i - 1]), blocks[i]);
    }
}

TEST_F(FirstFitHeapTest, HonoursLargeAlignments) {
    void* small = heap.allocate(8, G); // moves the next free block off a round address
    for (std::size_t align :
         {std::size_t{2 * G}, std::size_t{64}, std::size_t{256}, std::size_t{1024}}) {
        void* block = heap.allocate(40, align);
        ASSERT_NE(block, nullptr) << "align " << align;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % align, 0u) << "align " << align;
        // Freed before the next alignment is tried, so each round starts with just the small block
        // in use.
        heap.deallocate(block);
    }
    heap.deallocate(small);
    // The gaps left in front of aligned blocks went back to the free list and merged.
    EXPECT_EQ(heap.stats().free_blocks, 1u);
}

TEST_F(FirstFitHeapTest, FreedNeighboursMergeInEveryOrder) {
    // Free the middle one last, first, or between: the heap always ends as one block.
    const int orders[][3] = {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}, {0, 1, 2}};
    // The heap is not set up again between orders, so each round needs the single free block the
    // last one left. In {0, 2, 1} the block freed last has free space on both sides and must join
    // the two at once.
    for (const auto& order : orders) {
        void* blocks[3] = {heap.allocate(64, G), heap.allocate(64, G), heap.allocate(64, G)};
        for (int index : order) {
            heap.deallocate(blocks[index]);
        }
        const FirstFitHeapStats stats = heap.stats();
        EXPECT_EQ(stats.free_blocks, 1u);
        EXPECT_EQ(stats.used_bytes, 0u);
        EXPECT_EQ(stats.largest_free_block, sizeof storage - G);
    }
}

TEST_F(FirstFitHeapTest, FirstFitReusesTheEarliestHoleThatFits) {
    void* a = heap.allocate(64, G);
    void* b = heap.allocate(256, G);
    void* c = heap.allocate(64, G);
    heap.deallocate(b);
    // Fits in b's hole: placed there rather than after c.
    void* d = heap.allocate(100, G);
    EXPECT_EQ(d, b);
    // Too big for what is left of the hole: placed after c.
    void* e = heap.allocate(200, G);
    // At most 156 of the hole's 256 bytes remain once 100 are taken, which is less than the 200
    // asked for.
    EXPECT_GT(e, c);
    for (void* block : {a, c, d, e}) {
        heap.deallocate(block);
    }
}

TEST_F(FirstFitHeapTest, FragmentationFigures) {
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(heap.allocate(128, G));
    }
    // Read while all eight blocks are live; the frees that follow must lower the use but not this
    // figure.
    const std::size_t peak = heap.stats().used_bytes;
    // Every other block freed: four holes of one block each, plus the free tail.
    for (int i = 0; i < 8; i += 2) {
        heap.deallocate(blocks[i]);
    }
    FirstFitHeapStats stats = heap.stats();
    EXPECT_EQ(stats.free_blocks, 5u);
    EXPECT_EQ(stats.peak_used_bytes, peak);
    // The four blocks still live are each charged for their header as well as their 128 bytes.
    EXPECT_EQ(stats.used_bytes, 4 * (128 + G));
    EXPECT_EQ(stats.free_bytes, stats.capacity_bytes - stats.used_bytes);
    // The largest block is the tail, and exactly that much can still be allocated at once.
    EXPECT_EQ(heap.allocate(stats.largest_free_block + 1, G), nullptr);
    void* largest = heap.allocate(stats.largest_free_block, G);
    ASSERT_NE(largest, nullptr);
    stats = heap.stats();
    EXPECT_EQ(stats.largest_free_block, 128u); // only the holes are left
    // Taking the tail leaves only the four holes free, so the use climbs past the earlier peak and
    // sets a new one.
    EXPECT_EQ(stats.peak_used_bytes, stats.used_bytes);
    heap.deallocate(largest);
    // Blocks 1, 3 and 5 each lie between two holes and 7 lies between a hole and the freed tail,
    // so these frees must close every gap.
    for (int i = 1; i < 8; i += 2) {
        heap.deallocate(blocks[i]);
    }
    EXPECT_EQ(heap.stats().free_blocks, 1u);
}

TEST_F(FirstFitHeapTest, ARestartedPeakCountsFromWhatIsInUse) {
    void* kept = heap.allocate(64, G);
    void* passing = heap.allocate(512, G);
    heap.deallocate(passing);
    EXPECT_EQ(heap.stats().peak_used_bytes, (64 + G) + (512 + G));
    heap.restart_peak();
    // The peak falls to what is in use, not to zero, because the kept block still counts.
    EXPECT_EQ(heap.stats().peak_used_bytes, 64 + G);
    void* next = heap.allocate(128, G);
    heap.deallocate(next);
    // 128 bytes is less than the 512 that passed before, so this rise shows only because the peak
    // was restarted.
    EXPECT_EQ(heap.stats().peak_used_bytes, (64 + G) + (128 + G));
    heap.deallocate(kept);
}

TEST_F(FirstFitHeapTest, ExhaustionReturnsNullAndLeavesTheHeapIntact) {
    std::vector<void*> blocks;
    while (void* block = heap.allocate(200, G)) {
        blocks.push_back(block);
    }
    // The integer division rounds up to whole granules: were G 16, (200 + 15) / 16 * 16 would give
    // 208.
    const std::size_t per_block = G + (200 + G - 1) / G * G; // header, size rounded up
    EXPECT_EQ(blocks.size(), sizeof storage / per_block);
    EXPECT_EQ(heap.allocate(sizeof storage * 2, G), nullptr);
    // Adding a header or rounding up would wrap SIZE_MAX round to a small number, so the heap must
    // refuse it before such a sum can look as if it fits.
    EXPECT_EQ(heap.allocate(SIZE_MAX, G), nullptr);
    for (void* block : blocks) {
        heap.deallocate(block);
    }
    EXPECT_EQ(heap.stats().free_blocks, 1u);
}

TEST_F(FirstFitHeapTest, ATailTooSmallForABlockGoesWithTheAllocation) {
    // One granule less than the largest payload. Splitting would leave a tail with room for a
    // header and no payload, so the block takes that granule too and no free block remains.
    const std::size_t all_but_a_granule = sizeof storage - 2 * G;
    void* block = heap.allocate(all_but_a_granule, G);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.block_size(block), sizeof storage - G);
    EXPECT_EQ(heap.stats().free_blocks, 0u);
    heap.deallocate(block);
}

TEST(FirstFitHeap, AlignsAnOddBlockInward) {
    alignas(64) std::byte storage[1000];
    FirstFitHeap heap;
    // The span runs from byte 3 to byte 993, so both ends are off a granule boundary. Each end may
    // lose less than one granule, which gives the lower bound of 990 - 2 * G.
    heap.init(std::span(storage).subspan(3, 990));
    const FirstFitHeapStats stats = heap.stats();
    EXPECT_LE(stats.capacity_bytes, 990u);
    EXPECT_GT(stats.capacity_bytes, 990u - 2 * G);
    void* block = heap.allocate(16, G);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % G, 0u);
    heap.deallocate(block);
}

using FirstFitHeapDeathTest = FirstFitHeapTest;

TEST_F(FirstFitHeapDeathTest, FreeingAPointerFromElsewhereIsFatal) {
    int outside = 0;
    // The expected text is a regular expression, hence the escaped parentheses. The call runs in a
    // child process, so this heap is left as it was.
    EXPECT_DEATH(heap.deallocate(&outside), "assertion failed: contains\\(block\\)");
}

// The board's heap behind the allocator seam: what the firmware and the simulator run on.
HeapBackend current_heap_backend() {
    // The seam gives up the current backend only in exchange for another, so an empty one goes in
    // briefly and the next call puts the real one back.
    const HeapBackend backend = set_heap_backend(HeapBackend{});
    set_heap_backend(backend);
    return backend;
}

TEST(BoardHeap, GlobalNewLandsInTheHeapBlock) {
    // Allocated before install_heap, so the block's own memory comes from the host's backend,
    // which is in force again when the vector is destroyed.
    std::vector<std::byte> block(64 * 1024);
    const HeapBackend host = current_heap_backend();
    install_heap(block);
    const std::size_t used_before = ALLOCATOR.stats().used_bytes;
    auto* value = new int(42);
    // Kept as a number because the pointer may not be used after the delete.
    const auto address = reinterpret_cast<std::uintptr_t>(value);
    const std::size_t used_during = ALLOCATOR.stats().used_bytes;
    delete value;
    const std::size_t used_after = ALLOCATOR.stats().used_bytes;
    // The host's backend returns before the checks, so that whatever googletest allocates stays
    // out of the block under test.
    set_heap_backend(host);

    const auto block_start = reinterpret_cast<std::uintptr_t>(block.data());
    EXPECT_GE(address, block_start);
    EXPECT_LT(address, block_start + block.size());
    EXPECT_GT(used_during, used_before);
    EXPECT_EQ(used_after, used_before);
}

// The simulator's case: the board's heap behind the seam, and host code beside the firmware.
// The process heap's blocks stay outside the heap block, and so does a block that the seam
// took from the C library's heap before the board's heap replaced it; each goes back where it
// came from, and the board's heap is as it was.
TEST(BoardHeap, BlocksFromOutsideTheHeapBlockGoBackWhereTheyCameFrom) {
    std::vector<std::byte> block(64 * 1024);
    const auto inside = [&](const void* address) {
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        const auto start = reinterpret_cast<std::uintptr_t>(block.data());
        return at >= start && at < start + block.size();
    };
    const HeapBackend host = current_heap_backend();
    auto* from_before = new std::vector<int>(50, 1);
    install_heap(block);
    const FirstFitHeapStats start = ALLOCATOR.stats();
    std::vector<int>* from_process = nullptr;
    {
        const HeapRouteScope process(HeapRoute::Process);
        from_process = new std::vector<int>(50, 2);
    }
    auto* from_firmware = new std::vector<int>(50, 3);
    const FirstFitHeapStats during = ALLOCATOR.stats();
    const bool before_inside = inside(from_before) || inside(from_before->data());
    const bool process_inside = inside(from_process) || inside(from_process->data());
    const bool firmware_inside = inside(from_firmware) && inside(from_firmware->data());
    delete from_before;
    delete from_process;
    const FirstFitHeapStats after_host = ALLOCATOR.stats();
    delete from_firmware;
    const FirstFitHeapStats after = ALLOCATOR.stats();
    set_heap_backend(host);

    EXPECT_FALSE(before_inside);
    EXPECT_FALSE(process_inside);
    EXPECT_TRUE(firmware_inside);
    EXPECT_GT(during.used_bytes, start.used_bytes);
    EXPECT_EQ(after_host.used_bytes, during.used_bytes);
    EXPECT_EQ(after_host.free_blocks, during.free_blocks);
    EXPECT_EQ(after.used_bytes, start.used_bytes);
    EXPECT_EQ(after.largest_free_block, start.largest_free_block);
}

TEST(BoardHeapDeathTest, ExhaustionIsTheFatalAllocationFailure) {
    // The heap is installed only in the child process, so later tests keep the host's backend.
    // 2000 bytes can never fit in a block of 1024.
    EXPECT_DEATH(
        {
            static std::byte block[1024];
            install_heap(block);
            static_cast<void>(heap_allocate(2000, 8));
        },
        "allocation of 2000 bytes failed");
}

} // namespace
} // namespace korva
