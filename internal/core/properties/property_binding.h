// The binding installers of generated component code. A component's bindings reach it through
// weak handles only, so a binding may outlive its component: it then yields the default value
// of its type (false, 0, the empty string, the default brush) and stays installed.
#pragma once

#include "core/base/erased_weak_fn.h"
#include "core/properties/binding_callable.h"
#include "core/properties/property.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace korva {

// Evaluates through an erased function: a weak handle to the component, a plain function and a
// context word.
template <typename T, typename VTable>
struct ErasedBinding {
    ErasedWeakFn<VTable, T()> function;

    BindingResult evaluate(T& value) {
        std::optional<T> computed = function.upgrade_and_call();
        value = computed ? std::move(*computed) : T{};
        return BindingResult::KeepBinding;
    }
};

template <typename T, typename VTable>
void set_property_binding_impl(Property<T>& property, ErasedWeakFn<VTable, T()> function) {
    property.set_binding(ErasedBinding<T, VTable>{std::move(function)});
}

// The form used for the properties of global singletons: the binding keeps component, a weak
// handle (anything whose upgrade() yields an optional or a nullable strong handle), and calls
// function with the upgraded handle. The function may return T or an optional T; a component
// that is gone, or a function that yields nothing, gives T's default.
template <typename T, typename Weak, typename F>
void set_property_binding(Property<T>& property, Weak component, F function) {
    property.set_binding([component = std::move(component), function = std::move(function)]() -> T {
        auto strong = component.upgrade();
        if (!strong) {
            return T{};
        }
        using Result = std::remove_cvref_t<decltype(function(*strong))>;
        if constexpr (std::is_same_v<Result, std::optional<T>>) {
            return function(*strong).value_or(T{});
        } else {
            return function(*strong);
        }
    });
}

} // namespace korva
