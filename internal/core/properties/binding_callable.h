// What a binding type provides, and how a binding becomes a heap record.
//
// A binding type B for a property of type T has `BindingResult evaluate(T& value)`, which
// computes the new value in place. It may also have `void mark_dirty(bool was_dirty)` (or a
// `bool` one, answering false when the mark cannot change what the binding computes, so that it
// and its dependents stay clean), `bool intercept_set(const T&)`,
// `bool intercept_set_binding(BindingHolder*)` and `std::optional<float> velocity() const`;
// missing ones take the default behaviour. A plain
// function object returning a T is a binding too: its result becomes the value.
#pragma once

#include "core/base/heap_owner.h"
#include "core/properties/binding_holder.h"
#include "core/properties/detail/binding_holder_of.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace korva {

template <typename B, typename T>
concept BindingCallable = std::move_constructible<B> && requires(B& binding, T& value) {
    { binding.evaluate(value) } -> std::same_as<BindingResult>;
};

// A function object whose result is the value.
template <typename T, typename F>
struct FunctionBinding {
    F function;

    BindingResult evaluate(T& value) {
        value = function();
        return BindingResult::KeepBinding;
    }
};

template <typename T, typename F>
concept BindingFunction =
    std::move_constructible<F> && std::convertible_to<std::invoke_result_t<F&>, T>;

// The binding type that F stands for on a property of type T.
template <typename T, typename F>
auto as_binding_callable(F binding) {
    if constexpr (BindingCallable<F, T>) {
        return binding;
    } else {
        static_assert(BindingFunction<T, F>, "a binding computes a value of the property's type");
        return FunctionBinding<T, F>{std::move(binding)};
    }
}

// Allocates the record of a binding: empty lists, dirty, the binding data moved in, and the
// table generated for its type. A record whose data needs 8-byte alignment is 8-aligned.
template <typename T, typename B>
requires BindingCallable<B, T> BindingHolder* alloc_binding_holder(B binding) {
    using Holder = detail::BindingHolderOf<B>;
    void* block = operator_new_for(HeapOwner::BindingHolder, sizeof(Holder), alignof(Holder));
    return ::new (block) Holder(&detail::binding_vtable<T, B>, std::move(binding));
}

} // namespace korva
