#include "core/base/allocator.h"
#include "core/base/rc.h"

#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

struct Lifetime {
    explicit Lifetime(int& destroyed_count)
        : destroyed(&destroyed_count) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { ++*destroyed; }

    int* destroyed;
    int value = 0;
};

TEST(RcTest, ClonesShareOneValueThatDiesWithTheLastOne) {
    int destroyed = 0;
    {
        std::optional<Rc<Lifetime>> first = Rc<Lifetime>::make(destroyed);
        Rc<Lifetime> second = *first;
        (*first)->value = 5;
        EXPECT_EQ(second->value, 5);
        EXPECT_EQ(second.strong_count(), 2u);
        EXPECT_TRUE(*first == second);

        first.reset();
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(second.strong_count(), 1u);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RcTest, WeakHandlesOutliveTheValueButNotTheBlock) {
    const std::size_t blocks_before = heap_stats().live_blocks;
    int destroyed = 0;
    Weak<Lifetime> weak;
    EXPECT_FALSE(weak.upgrade());
    {
        Rc<Lifetime> strong = Rc<Lifetime>::make(destroyed);
        weak = strong.downgrade();
        EXPECT_EQ(strong.weak_count(), 1u);
        std::optional<Rc<Lifetime>> upgraded = weak.upgrade();
        ASSERT_TRUE(upgraded);
        EXPECT_TRUE(*upgraded == strong);
        EXPECT_EQ(strong.strong_count(), 2u);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak.is_alive());
    EXPECT_FALSE(weak.upgrade());
    EXPECT_EQ(heap_stats().live_blocks, blocks_before + 1); // the block waits for the weak handle

    Weak<Lifetime> copy = weak;
    weak = Weak<Lifetime>();
    EXPECT_EQ(heap_stats().live_blocks, blocks_before + 1);
    copy = Weak<Lifetime>();
    EXPECT_EQ(heap_stats().live_blocks, blocks_before);
}

// A value that holds a weak handle to its own block, as a context's timer list points back at
// the context: destroying the value releases that handle while the block is being torn down.
struct SelfReferencing {
    Weak<SelfReferencing> self;
};

TEST(RcTest, AValueMayHoldAWeakHandleToItsOwnBlock) {
    const std::size_t blocks_before = heap_stats().live_blocks;
    {
        Rc<SelfReferencing> strong = Rc<SelfReferencing>::make();
        strong->self = strong.downgrade();
    }
    EXPECT_EQ(heap_stats().live_blocks, blocks_before);
}

} // namespace
} // namespace korva
