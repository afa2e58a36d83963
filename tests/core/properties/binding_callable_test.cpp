/*
 * Checks the heap block made by alloc_binding_holder: a BindingHolder header with the concrete
 * binding's data placed behind it. Callers hold only the header pointer and reach the binding
 * through the header's vtable, which is why the tests evaluate and free through it. Two small
 * bindings with different alignment and different hooks show how the layout and the table follow
 * from the binding type.
 */
#include "core/base/allocator.h"
#include "core/properties/binding_callable.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

struct FlagBinding {
    bool flag;
    BindingResult evaluate(bool& value) {
        value = flag;
        return BindingResult::KeepBinding;
    }
};

struct WideBinding {
    std::uint64_t wide;
    BindingResult evaluate(std::uint64_t& value) {
        value = wide;
        return BindingResult::KeepBinding;
    }
    // Even an empty hook gives WideBinding's table its own entry in place of the shared do-nothing
    // function.
    void mark_dirty(bool) {}
};

std::ptrdiff_t data_offset(BindingHolder* holder, const void* data) {
    return static_cast<const char*>(data) - reinterpret_cast<const char*>(holder);
}

TEST(BindingCallableTest, DataFollowsTheHeaderDirectly) {
    BindingHolder* flag = alloc_binding_holder<bool>(FlagBinding{true});
    // The distance is measured from dirty, not from sizeof(BindingHolder), which may include tail
    // padding. A bool fits at any address, so no gap is needed.
    EXPECT_EQ(data_offset(flag, &detail::binding_of<FlagBinding>(flag).binding),
              static_cast<std::ptrdiff_t>(offsetof(BindingHolder, dirty) + 1));

    BindingHolder* wide = alloc_binding_holder<std::uint64_t>(WideBinding{1});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 8, 0u);
    EXPECT_EQ(data_offset(wide, &detail::binding_of<WideBinding>(wide).binding) % 8, 0);
    // Alignment to 8 can add at most 7 bytes after the end of dirty, so the data starts no later
    // than dirty + 1 + 7.
    EXPECT_LE(data_offset(wide, &detail::binding_of<WideBinding>(wide).binding),
              static_cast<std::ptrdiff_t>(offsetof(BindingHolder, dirty) + 8));

    flag->vtable->binding_drop(flag);
    wide->vtable->binding_drop(wide);
}

TEST(BindingCallableTest, FreshHolderIsDirtyWithEmptyListsAndOwnsItsData) {
    // Counted before the holder exists, so the last check proves that binding_drop returned its
    // block.
    const std::size_t live = heap_stats().live_blocks;
    BindingHolder* holder = alloc_binding_holder<bool>(FlagBinding{true});
    EXPECT_TRUE(holder->dirty);
    EXPECT_TRUE(holder->dependencies.is_empty());
    EXPECT_TRUE(holder->dep_nodes.is_empty());
    bool value = false;
    EXPECT_EQ(holder->vtable->evaluate(holder, &value), BindingResult::KeepBinding);
    EXPECT_TRUE(value);
    holder->vtable->binding_drop(holder);
    EXPECT_EQ(heap_stats().live_blocks, live);
}

TEST(BindingCallableTest, OneTablePerBindingTypeWithDefaultsForMissingHooks) {
    BindingHolder* a = alloc_binding_holder<bool>(FlagBinding{true});
    BindingHolder* b = alloc_binding_holder<bool>(FlagBinding{false});
    BindingHolder* wide = alloc_binding_holder<std::uint64_t>(WideBinding{1});
    // The table depends on the type alone: true and false bindings share one.
    EXPECT_EQ(a->vtable, b->vtable);
    EXPECT_NE(a->vtable, wide->vtable);
    EXPECT_EQ(a->vtable->mark_dirty, &detail::binding_mark_dirty_nothing);
    EXPECT_NE(wide->vtable->mark_dirty, &detail::binding_mark_dirty_nothing);
    EXPECT_FALSE(a->vtable->intercept_set(a, nullptr));
    EXPECT_FALSE(a->vtable->intercept_set_binding(a, b));
    EXPECT_EQ(a->vtable->velocity(a), std::nullopt);
    // The holders are raw pointers, so each must be dropped by hand through its own table.
    for (BindingHolder* holder : {a, b, wide}) {
        holder->vtable->binding_drop(holder);
    }
}

TEST(BindingCallableTest, PlainFunctionBecomesAValueBinding) {
    int calls = 0;
    // The lambda returns its value and knows nothing of BindingResult; the wrapper stores the 5 in
    // the output and reports KeepBinding.
    BindingHolder* holder = alloc_binding_holder<int>(as_binding_callable<int>([&] {
        ++calls;
        return 5;
    }));
    int value = 0;
    EXPECT_EQ(holder->vtable->evaluate(holder, &value), BindingResult::KeepBinding);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(calls, 1);
    holder->vtable->binding_drop(holder);
}

} // namespace
} // namespace korva
