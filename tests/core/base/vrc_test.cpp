/*
 * Exercises the reference-counted block behind VRc: one allocation holds a header and the data,
 * strong handles keep the data alive, and weak handles keep only the block. The tests follow a
 * block from make through copies, erased and mapped handles to its release, watching three
 * records: Lifetimes for the data, last_dealloc for the freeing call, and the heap statistics for
 * leaks. Later tests check the layout arithmetic and the failures that end the process.
 */
#include "core/base/vrc.h"
#include "support/test_component.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>

namespace korva {
namespace {

using testing::Counted;
using testing::CountedTwin;
using testing::last_dealloc;
using testing::Lifetimes;
using testing::TestRc;
using testing::TestVTable;
using testing::TestWeak;

// Small enough that the dead data area would not hold the block layout without padding.
struct Tiny {
    int value = 7;
};

// Holds a weak handle to its own block, as every component does, and tries to use it while
// being destroyed.
struct SelfReferencing {
    SelfReferencing(Lifetimes& counts, bool& upgraded_while_dropping)
        : lifetimes(counts)
        , upgraded(upgraded_while_dropping) {}
    // Members are destroyed after this body, so self_weak is still usable here; the upgrade must
    // fail all the same, since the last strong handle is already gone.
    ~SelfReferencing() {
        ++lifetimes.destroyed;
        upgraded = self_weak.upgrade().has_value();
    }
    Lifetimes& lifetimes;
    bool& upgraded;
    int value = 0;
    VWeak<TestVTable> self_weak;
};

using TinyRc = VRc<TestVTable, Tiny>;

// Aligned more strictly than the header, which forces padding between header and data.
struct alignas(32) OverAligned {
    int value = 3;
};

std::size_t live_blocks() {
    return heap_stats().live_blocks;
}

std::uintptr_t address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Fixture that turns every test into a leak check. last_dealloc is shared by all tests, so it is
// reset before each one. TearDown runs after the test's locals are gone, and by then the number of
// live blocks must be back where it started. The lifetimes member outlives those locals too, so
// data can still report its destruction to it.
class VRcTest : public ::testing::Test {
protected:
    void SetUp() override {
        last_dealloc = {};
        blocks_before = live_blocks();
    }
    void TearDown() override { EXPECT_EQ(live_blocks(), blocks_before); }

    Lifetimes lifetimes;
    std::size_t blocks_before = 0;
};

TEST_F(VRcTest, LastStrongHandleDestroysDataAndFreesBlock) {
    {
        auto rc = VRc<TestVTable, Counted>::make(lifetimes, 5);
        EXPECT_EQ(rc->value, 5);
        EXPECT_EQ(live_blocks(), blocks_before + 1);
        {
            auto copy = rc;
            auto clone = rc.clone();
            // Three handles: rc, copy and clone. They compare equal because they hold the same
            // block.
            EXPECT_EQ(rc.strong_count(), 3u);
            EXPECT_TRUE(copy == rc && clone == rc);
        }
        EXPECT_EQ(rc.strong_count(), 1u);
        EXPECT_EQ(lifetimes.alive(), 1);
    }
    EXPECT_EQ(lifetimes.constructed, 1);
    EXPECT_EQ(lifetimes.destroyed, 1);
    EXPECT_EQ(last_dealloc.calls, 1);
}

TEST_F(VRcTest, MoveLeavesSourceEmptyAndKeepsCount) {
    auto rc = VRc<TestVTable, Counted>::make(lifetimes, 1);
    auto moved = std::move(rc);
    EXPECT_FALSE(rc == moved) << "the source no longer holds the block";
    EXPECT_EQ(moved.strong_count(), 1u);
    // Assigning into the emptied handle has nothing to release, so the count just goes from 1 to
    // 2.
    rc = moved;
    EXPECT_EQ(moved.strong_count(), 2u);
    // The clone raises the count to 3 for a moment, and the assignment gives up the share rc held
    // before, which leaves 2.
    rc = moved.clone();
    EXPECT_EQ(moved.strong_count(), 2u);
    rc = rc; // self-assignment keeps the count
    EXPECT_EQ(moved.strong_count(), 2u);
    EXPECT_EQ(lifetimes.alive(), 1);
}

// Walks through the two-stage release: the last strong handle destroys the data, and only the last
// weak handle frees the block. Two weak handles are used so that dropping the first can be seen to
// free nothing.
TEST_F(VRcTest, WeakHandlesOutliveDataButNotBlock) {
    std::optional<TestWeak> first;
    std::optional<TestWeak> second;
    {
        auto rc = VRc<TestVTable, Counted>::make(lifetimes, 9);
        first = rc.downgrade();
        second = *first;
        EXPECT_EQ(rc.weak_count(), 2u);
        EXPECT_EQ(first->upgrade()->borrow().vtable()->value(rc.borrow()), 9);
    }
    EXPECT_EQ(lifetimes.destroyed, 1) << "data is destroyed with the last strong handle";
    EXPECT_EQ(last_dealloc.calls, 0);
    EXPECT_EQ(live_blocks(), blocks_before + 1);
    EXPECT_FALSE(first->upgrade());
    EXPECT_FALSE(second->upgrade());

    first.reset();
    EXPECT_EQ(last_dealloc.calls, 0);
    second.reset();
    EXPECT_EQ(last_dealloc.calls, 1);
    EXPECT_EQ(lifetimes.destroyed, 1);
}

// A block can be freed by its last strong or its last weak handle, and both must pass the same
// layout to the deallocation. By the time a weak handle does it the data is gone, so the layout
// has to come from the block itself.
TEST_F(VRcTest, FreeingThroughWeakUsesTheSameBlockLayout) {
    { auto dropped_at_once = VRc<TestVTable, Tiny>::make(); }
    ASSERT_EQ(last_dealloc.calls, 1);
    const Layout freed_by_strong = last_dealloc.layout;

    // Tiny is smaller than a Layout: the stored layout must still fit (the sanitizer watches).
    auto weak = VRc<TestVTable, Tiny>::make().downgrade();
    // The temporary strong handle died at the end of the statement above, yet the count is still 1
    // from the first block, because weak holds the second.
    EXPECT_EQ(last_dealloc.calls, 1);
    // Assigning an empty handle releases the last weak reference and thereby frees the block.
    weak = VWeak<TestVTable, Tiny>();
    ASSERT_EQ(last_dealloc.calls, 2);
    EXPECT_EQ(last_dealloc.layout, freed_by_strong);
}

TEST_F(VRcTest, DataHoldingAWeakToItselfIsFreedWithTheLastStrongHandle) {
    // Starts as true, so that false afterwards proves the destructor ran and its upgrade failed.
    bool upgraded_while_dropping = true;
    {
        auto rc = VRc<TestVTable, SelfReferencing>::make(lifetimes, upgraded_while_dropping);
        // The data now owns a weak handle to the block it lives in. That handle is released during
        // the data's own destruction, so the block must last until this is finished and then be
        // freed exactly once.
        rc->self_weak = rc.downgrade();
        EXPECT_EQ(rc.weak_count(), 1u);
    }
    EXPECT_FALSE(upgraded_while_dropping);
    EXPECT_EQ(lifetimes.destroyed, 1);
    EXPECT_EQ(last_dealloc.calls, 1) << "the block goes with the data";
}

TEST_F(VRcTest, EmptyWeakTouchesNothing) {
    AllocationCounter allocations;
    TestWeak empty;
    TestWeak copy = empty;
    TestWeak clone = copy.clone();
    EXPECT_FALSE(empty.upgrade());
    EXPECT_FALSE(clone.upgrade());
    EXPECT_TRUE(empty == copy);
    // Copying, cloning and upgrading an empty handle needs no block, so nothing is allocated.
    EXPECT_EQ(allocations.allocations(), 0u);
}

TEST_F(VRcTest, ErasedHandleReachesDataThroughItsTable) {
    auto typed = VRc<TestVTable, Counted>::make(lifetimes, 42);
    TestRc erased = typed;
    // The address of the static table serves as the type's identity, so erased handles can be
    // compared and downcast without other type information.
    EXPECT_EQ(erased.vtable(), (&static_vtable<TestVTable, Counted>));
    EXPECT_EQ(erased.vtable()->value(erased.borrow()), 42);
    EXPECT_EQ(erased.borrow().as_ptr(), typed.get());
    EXPECT_TRUE(erased == typed);

    auto back = erased.downcast<Counted>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get(), typed.get());
    EXPECT_FALSE(erased.downcast<CountedTwin>()) << "same layout, different table";
    // typed, erased and back; the failed downcast to CountedTwin left no count behind.
    EXPECT_EQ(typed.strong_count(), 3u);

    TestWeak weak = typed.downgrade();
    EXPECT_TRUE(weak == erased.downgrade());
    EXPECT_EQ(weak.upgrade()->borrow().as_ptr(), typed.get());
}

TEST_F(VRcTest, OverAlignedDataSitsAtAnAlignedOffset) {
    const std::uint8_t* data = nullptr;
    {
        auto rc = VRc<TestVTable, OverAligned>::make();
        data = reinterpret_cast<const std::uint8_t*>(rc.get());
        EXPECT_EQ(address(data) % 32, 0u);
        EXPECT_EQ(rc->value, 3);
    }
    ASSERT_EQ(last_dealloc.calls, 1);
    EXPECT_EQ(address(last_dealloc.block) % 32, 0u);
    // The header is shorter than 32 bytes, so the offset rounds up to 32. Adding the 32 bytes of
    // OverAligned gives the block size of 64. The data is already destroyed here, so the pointer
    // serves only for its address.
    EXPECT_EQ(data - last_dealloc.block, 32);
    EXPECT_EQ(last_dealloc.layout, (Layout{64, 32}));
}

TEST_F(VRcTest, DataFollowsTheHeaderAtItsAlignment) {
    const std::uint8_t* data = nullptr;
    {
        auto rc = VRc<TestVTable, Counted>::make(lifetimes, 0);
        data = reinterpret_cast<const std::uint8_t*>(rc.get());
    }
    // The header takes 16 bytes with 4-byte pointers and 24 with 8-byte ones, with no padding
    // before Counted.
    const std::ptrdiff_t header = sizeof(void*) == 4 ? 16 : 24;
    EXPECT_EQ(data - last_dealloc.block, header);
    EXPECT_EQ(last_dealloc.layout.align, sizeof(void*) == 4 ? 4u : 8u);
    EXPECT_EQ(last_dealloc.layout.size, header + sizeof(Counted));
}

// Erasing, downgrading, upgrading and mapping all share the block that make allocated, so the
// counter stays at 1.
TEST_F(VRcTest, OnlyMakeAllocates) {
    AllocationCounter allocations;
    auto rc = VRc<TestVTable, Counted>::make(lifetimes, 0);
    EXPECT_EQ(allocations.allocations(), 1u);
    {
        TestRc erased = rc;
        auto weak = erased.downgrade();
        auto upgraded = weak.upgrade();
        auto mapped = rc.map([](Counted& data) -> int& { return data.value; });
        auto weak_mapped = mapped.downgrade();
        (void)weak_mapped.upgrade();
    }
    EXPECT_EQ(allocations.allocations(), 1u);
}

TEST_F(VRcTest, MappedHandlesKeepTheWholeBlockAlive) {
    std::optional<VRcMapped<TestVTable, int>> mapped;
    {
        auto rc = VRc<TestVTable, Counted>::make(lifetimes, 11);
        mapped = rc.map([](Counted& data) -> int& { return data.value; });
        EXPECT_EQ(mapped->get(), &rc->value);
        EXPECT_EQ(rc.strong_count(), 2u);
    }
    // rc is gone, but the mapped handle holds a strong share in the whole Counted, not just in the
    // int it points to.
    EXPECT_EQ(lifetimes.alive(), 1);
    EXPECT_EQ(**mapped, 11);

    VWeakMapped<TestVTable, int> weak = mapped->downgrade();
    auto upgraded = weak.upgrade();
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(upgraded->get(), mapped->get());
    EXPECT_TRUE(upgraded->origin() == mapped->origin());

    upgraded.reset();
    // This was the last strong share, as upgraded was reset just before. weak still holds the
    // block, so its upgrade fails cleanly on destroyed data.
    mapped.reset();
    EXPECT_EQ(lifetimes.destroyed, 1);
    EXPECT_FALSE(weak.upgrade());
    EXPECT_FALSE((VWeakMapped<TestVTable, int>().upgrade()));
}

// The callback may return null, as downcast_pin does for the wrong table. map_dyn then gives an
// empty result and the strong count stays as it was.
TEST_F(VRcTest, MapDynSucceedsOnlyForTheMatchingTable) {
    TestRc erased = VRc<TestVTable, Counted>::make(lifetimes, 4);
    auto as_counted =
        erased.map_dyn([](VRef<TestVTable> data) { return data.downcast_pin<Counted>(); });
    ASSERT_TRUE(as_counted);
    EXPECT_EQ((*as_counted)->value, 4);
    EXPECT_EQ(erased.strong_count(), 2u);

    auto as_twin =
        erased.map_dyn([](VRef<TestVTable> data) { return data.downcast_pin<CountedTwin>(); });
    EXPECT_FALSE(as_twin);
    EXPECT_EQ(erased.strong_count(), 2u);
}

// Block size is the data offset plus the data size, rounded up to the alignment. For {1, 1 << 15}
// the offset is 32768, the sum 32769, and the result 65536. {8, 3} fails because 3 is not a power
// of two. In the last case, 32 + 2^31 - 48 is 2^31 - 16, which rounds up to 2^31 and is refused.
TEST(VRcBlockLayoutTest, RejectsDataThatNoBlockCanHold) {
    struct Case {
        Layout data;
        std::optional<Layout> block;
    };
    const Case cases[] = {
        {{32, 32}, Layout{64, 32}},
        {{1, 1 << 15}, Layout{1 << 16, 1 << 15}},
        {{1, 1 << 16}, std::nullopt}, // the data offset would not fit its 16 bits
        {{8, 3}, std::nullopt},
        {{(1u << 31) - 48, 32}, std::nullopt}, // fits alone, not behind the header
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail::vrc_block_layout(c.data), c.block)
            << "size " << c.data.size << ", align " << c.data.align;
    }
}

// Leaves one spare byte on the heap, so the block cannot be allocated. The limit is set inside the
// death statement, which runs in a child process, and so does not reach the other tests.
TEST(VRcDeathTest, AllocationFailureIsFatal) {
    EXPECT_DEATH(
        {
            set_heap_limit(heap_stats().current_bytes + 1);
            (void)TinyRc::make();
        },
        "^called `Option::unwrap\\(\\)` on a `None` value\n$");
}

// A table whose destruction entry reports a layout that no block can have.
struct BrokenVTable {
    // Destroys the data and returns the layout from which the block's own layout is worked out.
    Layout (*drop_in_place)(VRefMut<BrokenVTable> self);
    void (*dealloc)(const BrokenVTable* vtable, std::uint8_t* block, Layout layout);

    // Gives the same table for every T; the lambda captures nothing, so it converts to the plain
    // function pointer that the entry needs.
    template <typename T>
    static constexpr BrokenVTable make() {
        return BrokenVTable{[](VRefMut<BrokenVTable>) {
                                return Layout{8, 3};
                            },
                            &vrc_dealloc<BrokenVTable>};
    }
};

using BrokenRc = VRc<BrokenVTable, Tiny>;

TEST(VRcDeathTest, InvalidLayoutFromDropIsFatal) {
    // The discarded handle dies at the end of the statement. That calls drop_in_place, whose
    // alignment of 3 is no power of two, so no block layout can be formed.
    EXPECT_DEATH({ (void)BrokenRc::make(); },
                 "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

} // namespace
} // namespace korva
