// The typed binding record, and the table built for each binding type. Only the binding
// installers and the table's own functions reach into a record through its type.
#pragma once

#include "core/properties/binding_holder.h"

#include <concepts>
#include <optional>
#include <utility>

namespace korva::detail {

template <typename B>
struct BindingHolderOf : BindingHolder {
    BindingHolderOf(const BindingVTable* table, B&& data)
        : BindingHolder(table)
        , binding(std::move(data)) {}

    B binding;
};

template <typename B>
BindingHolderOf<B>& binding_of(BindingHolder* holder) {
    return *static_cast<BindingHolderOf<B>*>(holder);
}

// The table's functions for a binding of type B on a property of type T. The optional hooks of
// B replace the default slots where B has them.
template <typename T, typename B>
struct BindingSlots {
    static void drop(BindingHolder* holder) {
        holder->dep_nodes.clear();
        delete &binding_of<B>(holder);
    }
    static BindingResult evaluate(BindingHolder* holder, void* value) {
        return binding_of<B>(holder).binding.evaluate(*static_cast<T*>(value));
    }
    // A hook that answers false leaves the binding as clean as it was: the mark changes nothing
    // it shows, so its dependents are not marked either.
    static void mark_dirty(BindingHolder* holder, bool was_dirty) {
        B& binding = binding_of<B>(holder).binding;
        if constexpr (std::same_as<decltype(binding.mark_dirty(was_dirty)), bool>) {
            if (!binding.mark_dirty(was_dirty)) {
                holder->dirty = was_dirty;
            }
        } else {
            binding.mark_dirty(was_dirty);
        }
    }
    static bool intercept_set(BindingHolder* holder, const void* value) {
        return binding_of<B>(holder).binding.intercept_set(*static_cast<const T*>(value));
    }
    static bool intercept_set_binding(BindingHolder* holder, BindingHolder* new_holder) {
        return binding_of<B>(holder).binding.intercept_set_binding(new_holder);
    }
    static std::optional<float> velocity(const BindingHolder* holder) {
        return static_cast<const BindingHolderOf<B>*>(holder)->binding.velocity();
    }

    static constexpr BindingVTable make_table() {
        BindingVTable table{drop,
                            evaluate,
                            binding_mark_dirty_nothing,
                            binding_intercept_set_nothing,
                            binding_intercept_set_binding_nothing,
                            binding_no_velocity};
        if constexpr (requires(B & b, bool was_dirty) { b.mark_dirty(was_dirty); }) {
            table.mark_dirty = mark_dirty;
        }
        if constexpr (requires(B & b, const T& value) {
                          { b.intercept_set(value) } -> std::same_as<bool>;
                      }) {
            table.intercept_set = intercept_set;
        }
        if constexpr (requires(B & b, BindingHolder * other) {
                          { b.intercept_set_binding(other) } -> std::same_as<bool>;
                      }) {
            table.intercept_set_binding = intercept_set_binding;
        }
        if constexpr (requires(const B& b) {
                          { b.velocity() } -> std::same_as<std::optional<float>>;
                      }) {
            table.velocity = velocity;
        }
        return table;
    }
};

// One table per binding type; its address is the type's identity.
template <typename T, typename B>
inline constexpr BindingVTable binding_vtable = BindingSlots<T, B>::make_table();

} // namespace korva::detail
