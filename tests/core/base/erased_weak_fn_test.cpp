/*
 * Checks a function pointer stored with a context pointer and a weak handle to the component that
 * keeps the context alive. A call first upgrades the handle: if the component is gone the function
 * is not run, and the caller gets nullopt, or false for a function without result. Otherwise the
 * component is held until the function returns. The tests watch this through a call counter and
 * the Lifetimes record of created components.
 */
#include "core/base/erased_weak_fn.h"
#include "support/test_component.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

using testing::Counted;
using testing::Lifetimes;
using testing::TestRc;
using testing::TestVTable;

using AddFn = ErasedWeakFn<TestVTable, int(int)>;
using NotifyFn = ErasedWeakFn<TestVTable, void()>;

// The layout is fixed as three pointer-sized words: function, weak handle, context.
static_assert(offsetof(AddFn, function) == 0);
static_assert(offsetof(AddFn, weak) == sizeof(void*));
static_assert(offsetof(AddFn, context) == 2 * sizeof(void*));

// Global because a plain function pointer can capture nothing; SetUp clears it for each test.
int calls = 0;

// The context carries no type, so the cast holds just for functions paired with a Counted.
int add_to_value(void* context, int amount) {
    ++calls;
    return static_cast<Counted*>(context)->value + amount;
}

void count_call(void*) {
    ++calls;
}

class ErasedWeakFnTest : public ::testing::Test {
protected:
    void SetUp() override { calls = 0; }
    Lifetimes lifetimes;
};

TEST_F(ErasedWeakFnTest, CallsWithTheContextWhileTheComponentLives) {
    auto rc = VRc<TestVTable, Counted>::make(lifetimes, 10);
    const AddFn add(&add_to_value, rc.downgrade(), rc.get());
    EXPECT_EQ(add.upgrade_and_call(5), std::optional<int>(15));
    rc->value = 20;
    EXPECT_EQ(add.upgrade_and_call(1), std::optional<int>(21));

    const NotifyFn notify(&count_call, rc.downgrade(), rc.get());
    EXPECT_TRUE(notify.upgrade_and_call());
    // Two calls of the adding function and one of the notifying one.
    EXPECT_EQ(calls, 3);
}

TEST_F(ErasedWeakFnTest, GoneComponentIsNotCalled) {
    auto rc = VRc<TestVTable, Counted>::make(lifetimes, 10);
    const AddFn add(&add_to_value, rc.downgrade(), rc.get());
    const NotifyFn notify(&count_call, rc.downgrade(), rc.get());
    // Assigning a new component drops the only strong handle to the first. The weak handles stay
    // tied to the old one and must not reach its successor.
    rc = VRc<TestVTable, Counted>::make(lifetimes, 0);

    EXPECT_EQ(add.upgrade_and_call(5), std::nullopt);
    EXPECT_FALSE(notify.upgrade_and_call());
    EXPECT_EQ(calls, 0);
}

TEST_F(ErasedWeakFnTest, DefaultCallsNothing) {
    EXPECT_EQ(AddFn().upgrade_and_call(1), std::nullopt);
    EXPECT_FALSE(NotifyFn().upgrade_and_call());
}

// The function drops the last outside handle; the component must survive until it returns.
std::optional<TestRc> owner;

// Reads the component after giving up the last outside handle. This is valid because the running
// call holds a strong handle of its own.
int release_owner(void* context) {
    owner.reset();
    const Counted& self = *static_cast<const Counted*>(context);
    return self.lifetimes->alive();
}

TEST_F(ErasedWeakFnTest, HoldsTheComponentDuringTheCall) {
    auto rc = VRc<TestVTable, Counted>::make(lifetimes, 0);
    const ErasedWeakFn<TestVTable, int()> release(&release_owner, rc.downgrade(), rc.get());
    // Moved, not copied, so that owner is the only strong handle outside the call.
    owner = std::move(rc);

    EXPECT_EQ(release.upgrade_and_call(), std::optional<int>(1));
    // Destruction waited for the function to return, which is why the function itself still
    // counted one alive.
    EXPECT_EQ(lifetimes.destroyed, 1);
    EXPECT_EQ(release.upgrade_and_call(), std::nullopt);
}

TEST_F(ErasedWeakFnTest, BindTakesATypedContext) {
    auto rc = VRc<TestVTable, Counted>::make(lifetimes, 3);
    // The typed lambda spares the caller the cast from a void pointer that add_to_value has to
    // write out.
    const auto times = AddFn::bind<[](Counted& self, int factor) { return self.value * factor; }>(
        rc.downgrade(), rc.get());
    EXPECT_EQ(times.upgrade_and_call(4), std::optional<int>(12));
}

TEST_F(ErasedWeakFnTest, CopyHoldsItsOwnWeakHandle) {
    auto rc = VRc<TestVTable, Counted>::make(lifetimes, 1);
    std::optional<AddFn> add(std::in_place, &add_to_value, rc.downgrade(), rc.get());
    const AddFn copy = *add;
    // The strong handle does not enter the weak count: the two are the original function and its
    // copy, and resetting the original leaves one.
    EXPECT_EQ(rc.weak_count(), 2u);
    add.reset();
    EXPECT_EQ(rc.weak_count(), 1u);
    EXPECT_EQ(copy.upgrade_and_call(1), std::optional<int>(2));
}

} // namespace
} // namespace korva
