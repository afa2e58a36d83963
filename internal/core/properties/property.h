// Property<T>: the reactive cell. It holds a value and may own a binding that computes the value
// from other properties. Bindings are lazy: a write only marks the bindings that read the
// property dirty, and a dirty binding is evaluated when its property is next read. Reading a
// property while a binding is evaluated records the dependency.
//
// A property must stay at its address from its first use on: dependency nodes and bindings
// refer to its handle word. Properties live inside components, which never move.
#pragma once

#include "core/properties/binding_callable.h"
#include "core/properties/property_handle.h"

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace korva {

template <typename T>
class Property {
    static_assert(std::copyable<T> && std::equality_comparable<T>,
                  "a property copies its value out and compares it on writes");

public:
    Property()
        : value_() {}
    explicit Property(T value)
        : value_(std::move(value)) {}
    // Properties carry no debug name; the name is dropped.
    static Property new_named(T value, std::string_view /*name*/) {
        return Property(std::move(value));
    }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    ~Property() { handle_.release(); }

    // Evaluates a dirty binding, records the dependency of the binding being evaluated, and
    // returns a copy of the value.
    T get() const {
        handle_.update(&value_);
        handle_.register_as_dependency_to_current_binding();
        return get_internal();
    }
    // Like get, without recording a dependency.
    T get_untracked() const {
        handle_.update(&value_);
        return get_internal();
    }
    // The stored value, with neither evaluation nor recording.
    T get_internal() const {
        if constexpr (std::is_trivially_copyable_v<T>) {
            // Such a copy runs no code that could come back to this property, so checking the
            // lock is all the guarding it needs.
            handle_.check_unlocked();
            return value_;
        } else {
            return handle_.access([this](BindingHolder*) { return value_; });
        }
    }

    // A write replaces the binding unless the binding intercepts it. A value equal to the
    // stored one notifies nobody, so callers may assign unconditionally; a NaN always counts
    // as a change.
    void set(T value) {
        const bool intercepted = handle_.access([&value](BindingHolder* binding) {
            return binding != nullptr && binding->vtable->intercept_set(binding, &value);
        });
        if (!intercepted) {
            handle_.remove_binding();
        }
        const bool changed = handle_.access([this, &value](BindingHolder*) {
            if (value_ == value) {
                return false;
            }
            value_ = std::move(value);
            return true;
        });
        if (changed) {
            handle_.mark_dirty();
        }
    }

    // Installs a binding (a function object returning T, or a binding type, see
    // binding_callable.h). Dependents are notified at once; the binding is evaluated on the
    // next read.
    template <typename B>
    void set_binding(B binding) {
        handle_.set_binding_impl(
            alloc_binding_holder<T>(as_binding_callable<T>(std::move(binding))));
        handle_.mark_dirty();
    }

    void remove_binding() { handle_.remove_binding(); }
    void set_constant() { handle_.set_constant(); }
    bool is_dirty() const { return handle_.is_dirty(); }
    void mark_dirty() const { handle_.mark_dirty(); }

    // For binding kinds that work on the cell directly (animations).
    PropertyHandle& handle() { return handle_; }
    const PropertyHandle& handle() const { return handle_; }
    T* value_slot() { return &value_; }

private:
    PropertyHandle handle_;
    mutable T value_;
};

// A property without a value: a pure change signal. Reading it records the dependency;
// mark_dirty notifies the dependents.
template <>
class Property<void> {
public:
    Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    void get() const { handle_.register_as_dependency_to_current_binding(); }
    void mark_dirty() const { handle_.mark_dirty(); }
    void set_constant() { handle_.set_constant(); }

    const PropertyHandle& handle() const { return handle_; }

private:
    PropertyHandle handle_;
};

// A property costs one word plus its value.
static_assert(sizeof(Property<std::uint64_t>) == 16);
static_assert(sizeof(Property<std::uint8_t>) == 2 * sizeof(void*));
static_assert(sizeof(Property<void>) == sizeof(void*));

} // namespace korva
