/*
 * Checks the counted heap beneath global new and delete: its statistics, alignment, limit and
 * behaviour on failure. The tests compare snapshots from heap_stats taken around allocations, or
 * set a limit just above the current use to force a failure. Limit and counters are shared by the
 * whole process, so tests work with differences and restore the limit.
 */
#include "core/base/allocator.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

// Restores the cap after each test so that one test's limit cannot starve the next.
class AllocatorTest : public ::testing::Test {
protected:
    // A limit of 0 means no limit.
    void TearDown() override { set_heap_limit(0); }
};

TEST_F(AllocatorTest, GlobalNewAndDeleteGoThroughTheSeam) {
    const HeapStats before = heap_stats();
    auto* value = new int(7);
    const HeapStats during = heap_stats();
    EXPECT_EQ(during.allocation_count, before.allocation_count + 1);
    EXPECT_EQ(during.live_blocks, before.live_blocks + 1);
    // At least, not exactly, since a block may be counted with more bytes than were asked for.
    EXPECT_GE(during.current_bytes, before.current_bytes + sizeof(int));
    delete value;
    const HeapStats after = heap_stats();
    EXPECT_EQ(after.live_blocks, before.live_blocks);
    EXPECT_EQ(after.current_bytes, before.current_bytes);
}

TEST_F(AllocatorTest, PeakFollowsTheHighestCurrentUse) {
    // Also sets the allocation count back to zero, which is why the count below is exactly 2. The
    // big block is freed before the small one is made, so the peak must stay while current use
    // falls.
    reset_heap_peak();
    const std::size_t base = heap_stats().current_bytes;
    void* big = heap_allocate(4096, 8);
    heap_deallocate(big);
    void* small = heap_allocate(16, 8);
    const HeapStats stats = heap_stats();
    EXPECT_GE(stats.peak_bytes, base + 4096);
    EXPECT_LT(stats.current_bytes, base + 4096);
    EXPECT_EQ(stats.allocation_count, 2u);
    heap_deallocate(small);
}

TEST_F(AllocatorTest, HonoursLargeAlignments) {
    for (std::size_t align : {8u, 16u, 32u, 64u, 256u}) {
        // 40 is a multiple of none of these alignments but 8, so the alignment cannot follow from
        // the size.
        void* block = heap_allocate(40, align);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % align, 0u) << "align " << align;
        heap_deallocate(block);
    }
}

TEST_F(AllocatorTest, TryAllocateReportsFailureAsNull) {
    // The limit applies to the total in use: 1024 more bytes exceed the 64 left, while 16 fit. The
    // failed attempt must not use up any of that room.
    set_heap_limit(heap_stats().current_bytes + 64);
    EXPECT_EQ(heap_try_allocate(1024, 8), nullptr);
    void* fits = heap_try_allocate(16, 8);
    EXPECT_NE(fits, nullptr);
    heap_deallocate(fits);
}

TEST_F(AllocatorTest, CounterSeesOnlyItsOwnAllocations) {
    auto outside = std::make_unique<int>(1);
    // Counts from its construction, so the block made before it does not show.
    AllocationCounter counter;
    EXPECT_EQ(counter.allocations(), 0u);
    auto inside = std::make_unique<int>(2);
    EXPECT_EQ(counter.allocations(), 1u);
}

TEST_F(AllocatorTest, NothrowNewReturnsNullInsteadOfFailing) {
    set_heap_limit(heap_stats().current_bytes + 64);
    char* volatile block = new (std::nothrow) char[4096];
    EXPECT_EQ(block, nullptr);
}

// Each statement runs in a child process, so the limit set there ends with it and needs no fixture
// to restore it. The message names the size the caller asked for, and plain new aborts in the same
// way instead of throwing.
TEST(AllocatorDeathTest, FailureNamesTheRequestedSize) {
    EXPECT_DEATH(
        {
            set_heap_limit(heap_stats().current_bytes + 64);
            (void)heap_allocate(100000, 8);
        },
        "^allocation of 100000 bytes failed\n$");
    EXPECT_DEATH(
        {
            set_heap_limit(heap_stats().current_bytes + 64);
            // Kept in a volatile so that the compiler cannot elide the allocation.
            char* volatile block = new char[5000];
            (void)block;
        },
        "^allocation of 5000 bytes failed\n$");
}

} // namespace
} // namespace korva
