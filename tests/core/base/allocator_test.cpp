/*
 * Pins down how the heap counts, caps and reports failure, and how the current route decides which
 * of two heaps a new block comes from. The counters and the cap belong to the seam and outlive a
 * single test, so readings are compared with a snapshot taken first, and a cap is set as current
 * use plus a small margin. HeapRouteScope switches the route until its block of code ends; a free
 * follows the block's origin instead of the route. Failures that end the process are checked in
 * death tests, whose statements run in a child process.
 */
#include "core/base/allocator.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace korva {
namespace {

// Restores the cap after each test so that one test's limit cannot starve the next.
class AllocatorTest : public ::testing::Test {
protected:
    // A limit of 0 lifts the cap; it does not forbid allocation. The test framework itself
    // allocates through global new between tests.
    void TearDown() override { set_heap_limit(0); }
};

TEST_F(AllocatorTest, GlobalNewAndDeleteGoThroughTheSeam) {
    const HeapStats before = heap_stats();
    auto* value = new int(7);
    const HeapStats during = heap_stats();
    EXPECT_EQ(during.allocation_count, before.allocation_count + 1);
    EXPECT_EQ(during.live_blocks, before.live_blocks + 1);
    // At least, not exactly: the seam may charge more than the four or so bytes asked for. The
    // matching check after the delete is exact, so whatever was added on allocation has to be
    // taken off again.
    EXPECT_GE(during.current_bytes, before.current_bytes + sizeof(int));
    delete value;
    const HeapStats after = heap_stats();
    EXPECT_EQ(after.live_blocks, before.live_blocks);
    EXPECT_EQ(after.current_bytes, before.current_bytes);
}

TEST_F(AllocatorTest, PeakFollowsTheHighestCurrentUse) {
    reset_heap_peak();
    // Read after the reset, so that the peak starts from the use already present rather than from
    // an earlier test's high point.
    const std::size_t base = heap_stats().current_bytes;
    void* big = heap_allocate(4096, 8);
    heap_deallocate(big);
    // Allocated after the big block is gone: current use falls back below base + 4096 while the
    // peak has to keep that height.
    void* small = heap_allocate(16, 8);
    const HeapStats stats = heap_stats();
    EXPECT_GE(stats.peak_bytes, base + 4096);
    EXPECT_LT(stats.current_bytes, base + 4096);
    // An absolute count, not a difference: resetting the peak must restart the allocation count
    // too, which leaves the big and the small block.
    EXPECT_EQ(stats.allocation_count, 2u);
    heap_deallocate(small);
}

TEST_F(AllocatorTest, HonoursLargeAlignments) {
    // 40 is no multiple of 16, 32, 64 or 256, so the alignment cannot come from the size by luck.
    for (std::size_t align : {8u, 16u, 32u, 64u, 256u}) {
        void* block = heap_allocate(40, align);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % align, 0u) << "align " << align;
        heap_deallocate(block);
    }
}

TEST_F(AllocatorTest, TryAllocateReportsFailureAsNull) {
    // A margin of 64 refuses 1024 bytes but leaves room for 16 plus the seam's own bookkeeping.
    // The refused attempt must not use up that room, or the second request would fail as well.
    set_heap_limit(heap_stats().current_bytes + 64);
    EXPECT_EQ(heap_try_allocate(1024, 8), nullptr);
    void* fits = heap_try_allocate(16, 8);
    EXPECT_NE(fits, nullptr);
    heap_deallocate(fits);
}

TEST_F(AllocatorTest, CounterSeesOnlyItsOwnAllocations) {
    auto outside = std::make_unique<int>(1);
    // Built after the first allocation, so that one lies before its starting point and the count
    // begins at 0.
    AllocationCounter counter;
    EXPECT_EQ(counter.allocations(), 0u);
    auto inside = std::make_unique<int>(2);
    EXPECT_EQ(counter.allocations(), 1u);
}

TEST_F(AllocatorTest, NothrowNewReturnsNullInsteadOfFailing) {
    set_heap_limit(heap_stats().current_bytes + 64);
    // The volatile pointer keeps the compiler from eliding the allocation, which would make the
    // result non-null whatever the cap.
    char* volatile block = new (std::nothrow) char[4096];
    EXPECT_EQ(block, nullptr);
}

TEST(AllocatorDeathTest, FailureNamesTheRequestedSize) {
    // The cap is set inside the statement and thus in the child process. That matters because this
    // test does not use the fixture, so nothing would lift the cap in the parent.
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

// The process heap neither counts nor caps, wherever its blocks are freed; the seam's blocks
// come back to the seam from either route.
class HeapRouteTest : public AllocatorTest {};

TEST_F(HeapRouteTest, TheProcessHeapIsOutsideTheSeamsCountersAndCap) {
    const HeapStats before = heap_stats();
    // With 64 bytes to spare on the seam, the 4096 below succeed only if the process heap ignores
    // the cap.
    set_heap_limit(before.current_bytes + 64);
    // Declared outside the scope so that the block outlives the route it was allocated on.
    std::unique_ptr<char[]> large;
    {
        const HeapRouteScope process(HeapRoute::Process);
        EXPECT_EQ(current_heap_route(), HeapRoute::Process);
        large.reset(new char[4096]);
    }
    EXPECT_EQ(current_heap_route(), HeapRoute::Seam);
    ASSERT_NE(large, nullptr);
    const HeapStats during = heap_stats();
    EXPECT_EQ(during.allocation_count, before.allocation_count);
    EXPECT_EQ(during.current_bytes, before.current_bytes);
    large.reset(); // freed on the seam's route, back to the process heap
    const HeapStats after = heap_stats();
    EXPECT_EQ(after.current_bytes, before.current_bytes);
    EXPECT_EQ(after.live_blocks, before.live_blocks);
}

TEST_F(HeapRouteTest, ABlockGoesBackToTheHeapItCameFromWhicheverRouteFreesIt) {
    struct Case {
        HeapRoute allocated_on;
        HeapRoute freed_on;
    };
    // Covers the four pairs of routes; the two mixed ones are where a free that trusted the
    // current route would hand the block to the wrong heap.
    for (const Case& c :
         {Case{HeapRoute::Seam, HeapRoute::Process}, Case{HeapRoute::Process, HeapRoute::Seam},
          Case{HeapRoute::Seam, HeapRoute::Seam}, Case{HeapRoute::Process, HeapRoute::Process}}) {
        const HeapStats before = heap_stats();
        std::vector<int>* block = nullptr;
        {
            const HeapRouteScope route(c.allocated_on);
            block = new std::vector<int>(100, 7);
        }
        // Two blocks on the seam: the vector object itself and its buffer of 100 ints. On the
        // process heap neither is counted.
        const std::size_t counted = c.allocated_on == HeapRoute::Seam ? 2 : 0;
        EXPECT_EQ(heap_stats().live_blocks, before.live_blocks + counted);
        {
            const HeapRouteScope route(c.freed_on);
            delete block;
        }
        EXPECT_EQ(heap_stats().live_blocks, before.live_blocks);
        EXPECT_EQ(heap_stats().current_bytes, before.current_bytes);
    }
}

TEST_F(HeapRouteTest, ScopesNestAndRestoreTheRouteBefore) {
    {
        const HeapRouteScope outer(HeapRoute::Process);
        {
            const HeapRouteScope inner(HeapRoute::Seam);
            EXPECT_EQ(current_heap_route(), HeapRoute::Seam);
        }
        EXPECT_EQ(current_heap_route(), HeapRoute::Process);
    }
    EXPECT_EQ(current_heap_route(), HeapRoute::Seam);
}

// What the simulator does: every thread on the process heap, and one thread, while it runs the
// firmware's code, on the seam. Another thread's allocations at that time are not counted.
TEST_F(HeapRouteTest, ThreadsThatChoseNoRouteTakeTheDefault) {
    // The default applies to threads without a scope of their own: the one started below, and this
    // one before and after its scope.
    set_default_heap_route(HeapRoute::Process);
    std::uint64_t firmware_allocations = 0;
    std::uint64_t others_allocations = 0;
    {
        const HeapRouteScope firmware(HeapRoute::Seam);
        std::thread other([&] {
            const AllocationCounter counter;
            int* volatile blocks[100];
            for (int i = 0; i < 100; ++i) {
                blocks[i] = new int(i);
            }
            others_allocations = counter.allocations();
            for (int* const block : blocks) {
                delete block;
            }
        });
        // Joined before the next counter starts, so the thread's own start-up allocations on this
        // route are not counted, and others_allocations is complete when it is read.
        other.join();
        const AllocationCounter counter;
        int* volatile own = new int(1); // volatile: the allocation cannot be elided
        firmware_allocations = counter.allocations();
        delete own;
    }
    EXPECT_EQ(current_heap_route(), HeapRoute::Process);
    // Put back by hand, since TearDown resets the cap but not the default route.
    set_default_heap_route(HeapRoute::Seam);
    EXPECT_EQ(current_heap_route(), HeapRoute::Seam);
    EXPECT_EQ(others_allocations, 0u);
    EXPECT_EQ(firmware_allocations, 1u);
}

// SIZE_MAX - 1 is 2^64 - 2 with a 64-bit size_t, the number in the message. An array of char adds
// nothing to the size, so the request reaches the allocator unchanged.
TEST(HeapRouteDeathTest, TheProcessHeapsFailureNamesTheRequestedSize) {
    EXPECT_DEATH(
        {
            const HeapRouteScope process(HeapRoute::Process);
            // More than any heap can give, and past the C library's own limit.
            volatile std::size_t size = SIZE_MAX - 1;
            char* volatile block = new char[size];
            (void)block;
        },
        "^allocation of 18446744073709551614 bytes failed\n$");
}

} // namespace
} // namespace korva
