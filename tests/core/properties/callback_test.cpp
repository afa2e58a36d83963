/*
 * Checks a Callback through its life: called while empty, given a handler, given another, and
 * called again from inside its own handler. Arguments travel as one tuple, and a call without an
 * available handler yields a default-constructed result. The later tests install the type-erased
 * form, where a plain function receives a component as a void pointer and a weak handle decides
 * whether that component may still be used. Misuse ends the process with a fixed message, which
 * the death tests match in full.
 */
#include "core/base/allocator.h"
#include "core/base/erased_weak_fn.h"
#include "core/properties/callback.h"
#include "support/test_component.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>

namespace korva {
namespace {

using testing::Counted;
using testing::Lifetimes;
using testing::TestVTable;

TEST(CallbackTest, WithoutAHandlerTheResultIsTheDefaultValue) {
    Callback<std::tuple<int>, int> number;
    Callback<std::tuple<>, bool> flag;
    Callback<std::tuple<>, std::string> text;
    Callback<> nothing;
    EXPECT_EQ(number.call({5}), 0);
    EXPECT_FALSE(flag.call({}));
    EXPECT_EQ(text.call({}), "");
    nothing.call({});
    EXPECT_FALSE(nothing.has_handler());
}

TEST(CallbackTest, TheHandlerGetsTheArgumentsAndGivesTheResult) {
    Callback<std::tuple<std::string, int>, std::string> repeat;
    repeat.set_handler([](const std::tuple<std::string, int>& args) {
        std::string out;
        for (int i = 0; i < std::get<1>(args); ++i) {
            out += std::get<0>(args);
        }
        return out;
    });
    EXPECT_EQ(repeat.call({"ab", 3}), "ababab");
    EXPECT_EQ(repeat.call({"x", 1}), "x");
}

TEST(CallbackTest, ASecondHandlerReplacesTheFirstAndDestroysItsState) {
    Callback<std::tuple<>, int> callback;
    auto first_state = std::make_shared<int>(1);
    callback.set_handler([first_state](const std::tuple<>&) { return *first_state; });
    EXPECT_EQ(callback.call({}), 1);
    // One count is the local variable, the other the copy captured by the installed handler.
    EXPECT_EQ(first_state.use_count(), 2);

    callback.set_handler([](const std::tuple<>&) { return 2; });
    // The old handler is destroyed during set_handler, not at the next call or when the callback
    // goes away.
    EXPECT_EQ(first_state.use_count(), 1);
    EXPECT_EQ(callback.call({}), 2);
}

TEST(CallbackTest, AHandlerThatCallsItsOwnCallbackGetsTheDefaultInside) {
    Callback<std::tuple<int>, int> callback;
    int inner_result = -1;
    callback.set_handler([&](const std::tuple<int>& args) {
        // The handler is out of its slot while it runs, so this nested call finds none and returns
        // 0 instead of recursing without end. With 4 as the argument, the outer call still gives
        // 40.
        inner_result = callback.call({std::get<0>(args) + 1});
        return std::get<0>(args) * 10;
    });
    EXPECT_EQ(callback.call({4}), 40);
    EXPECT_EQ(inner_result, 0);
    EXPECT_TRUE(callback.has_handler()); // put back after the call
    EXPECT_EQ(callback.call({5}), 50);
}

TEST(CallbackTest, AHandlerWithoutStateTakesNoHeapBlock) {
    Callback<std::tuple<int>, int> callback;
    // Counting covers both installing and calling, so neither step may reach the heap for a lambda
    // without captures.
    const AllocationCounter counter;
    callback.set_handler([](const std::tuple<int>& args) { return std::get<0>(args) + 1; });
    EXPECT_EQ(callback.call({1}), 2);
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST(CallbackDeathTest, InstallingAHandlerFromTheRunningHandlerIsFatal) {
    Callback<> callback;
    // The running handler would be put back after the call, which conflicts with a new one
    // installed meanwhile; the callback stops the program at that point.
    callback.set_handler(
        [&](const std::tuple<>&) { callback.set_handler([](const std::tuple<>&) {}); });
    EXPECT_DEATH(callback.call({}), "^Callback Handler set while called\n$");
}

// The erased form generated code installs: the function works on the component through its
// context word and the component is held weakly.
int add_to_value(void* context, const std::tuple<int>& args) {
    // The cast is unchecked, so the context word must point to a Counted; the tests pass
    // component.get() for it.
    return static_cast<Counted*>(context)->value + std::get<0>(args);
}

void count_click(void* context, const std::tuple<>&) {
    ++static_cast<Counted*>(context)->value;
}

TEST(CallbackTest, AnErasedHandlerReachesItsComponent) {
    Lifetimes lifetimes;
    auto component = VRc<TestVTable, Counted>::make(lifetimes, 10);
    Callback<std::tuple<int>, int> add;
    set_callback_handler_impl(add, ErasedWeakFn<TestVTable, int(const std::tuple<int>&)>(
                                       &add_to_value, component.downgrade(), component.get()));
    EXPECT_EQ(add.call({5}), 15);

    Callback<> clicked;
    set_callback_handler_impl(clicked, ErasedWeakFn<TestVTable, void(const std::tuple<>&)>(
                                           &count_click, component.downgrade(), component.get()));
    clicked.call({});
    // Only the click changes the component, from 10 to 11; the earlier add returned 15 without
    // storing it.
    EXPECT_EQ(component->value, 11);
}

TEST(CallbackDeathTest, AnErasedHandlerWhoseComponentIsGoneIsFatal) {
    Lifetimes lifetimes;
    auto component = VRc<TestVTable, Counted>::make(lifetimes, 10);
    Callback<> clicked;
    set_callback_handler_impl(clicked, ErasedWeakFn<TestVTable, void(const std::tuple<>&)>(
                                           &count_click, component.downgrade(), component.get()));
    // Assigning a new component releases the only strong reference to the first one. The handler's
    // weak handle still refers to the first, so the replacement does not satisfy it.
    component = VRc<TestVTable, Counted>::make(lifetimes, 0);
    EXPECT_DEATH(clicked.call({}), "^callback invoked on a dropped component\n$");
}

} // namespace
} // namespace korva
