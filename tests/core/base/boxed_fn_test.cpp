/*
 * Checks an owning handle for a callable: where its state is stored, how a move passes it on and
 * when it is destroyed. A shared pointer captured by the callable shows through its use count
 * whether the callable is alive, and an allocation counter shows how many blocks it took.
 */
#include "core/base/allocator.h"
#include "core/base/boxed_fn.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

TEST(BoxedFnTest, AFunctionObjectWithoutStateTakesNoBlock) {
    const AllocationCounter counter;
    BoxedFn<int(int)> twice([](int x) { return 2 * x; });
    EXPECT_EQ(twice(21), 42);
    EXPECT_FALSE(twice.owns_block());
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST(BoxedFnTest, StateLivesInOneBlockUntilTheHandleGoes) {
    auto state = std::make_shared<int>(0);
    // Created after the shared state, so that block is not counted.
    const AllocationCounter counter;
    {
        BoxedFn<void()> bump([state] { ++*state; });
        EXPECT_EQ(counter.allocations(), 1u);
        EXPECT_TRUE(bump.owns_block());
        bump();
        bump();
        EXPECT_EQ(state.use_count(), 2);

        // The move hands over the existing block: the count stays at 2, so nothing was copied, and
        // no second allocation appears.
        BoxedFn<void()> moved(std::move(bump));
        EXPECT_FALSE(bump);
        moved();
        EXPECT_EQ(state.use_count(), 2);
        EXPECT_EQ(counter.allocations(), 1u);
    }
    EXPECT_EQ(*state, 3);
    EXPECT_EQ(state.use_count(), 1);
}

TEST(BoxedFnTest, AssigningDestroysThePreviousObject) {
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    BoxedFn<int()> fn([first] { return *first; });
    fn = BoxedFn<int()>([second] { return *second; });
    // The old callable is gone as soon as the assignment is done, not when the handle is.
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(fn(), 2);
    fn.reset();
    EXPECT_FALSE(fn);
    EXPECT_EQ(second.use_count(), 1);
}

TEST(BoxedFnTest, AResultTheSignatureDoesNotWantIsDropped) {
    int calls = 0;
    BoxedFn<void()> fn([&calls] { return ++calls; });
    fn();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace korva
