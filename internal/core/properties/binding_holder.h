// The heap record of one binding, and the table of operations through which the runtime drives
// a binding without knowing its type. The record starts with a fixed header; the concrete
// binding's data follows `dirty` directly. The table's slots are in a fixed order, because
// generated code and other binding kinds (animations, change trackers, property trackers) fill
// them in too.
#pragma once

#include "core/properties/dependency_list.h"
#include "core/properties/single_linked_list_pin_head.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace korva {

enum class BindingResult : std::uint8_t {
    KeepBinding = 0,
    // The property drops the binding right after this evaluation (a finished animation).
    RemoveBinding = 1,
};

struct BindingVTable {
    // Releases the dependency nodes, destroys the binding data and frees the holder.
    void (*binding_drop)(BindingHolder* holder);
    // Computes the new value into *value, replacing the old one.
    BindingResult (*evaluate)(BindingHolder* holder, void* value);
    // Called every time a dependency changes; was_dirty tells whether the binding already was.
    void (*mark_dirty)(BindingHolder* holder, bool was_dirty);
    // True keeps the binding when the property is written; false lets the write remove it.
    bool (*intercept_set)(BindingHolder* holder, const void* value);
    // True when this binding has taken the new binding over; false lets it be replaced.
    bool (*intercept_set_binding)(BindingHolder* holder, BindingHolder* new_holder);
    // The speed of an animated value, none for everything else.
    std::optional<float> (*velocity)(const BindingHolder* holder);
};

struct BindingHolder {
    // The user-provided constructor is deliberate: it lets a derived record place its data in
    // the header's tail padding, directly after `dirty`.
    explicit BindingHolder(const BindingVTable* table)
        : vtable(table) {}
    BindingHolder(const BindingHolder&) = delete;
    BindingHolder& operator=(const BindingHolder&) = delete;

    // The dependency list of the property that owns this binding (moved here from the
    // property's handle while the binding is installed), or the constant sentinel.
    DependencyListHead<BindingHolder*> dependencies;
    // The nodes this binding registered in the properties its last evaluation read.
    SingleLinkedListPinHead dep_nodes;
    const BindingVTable* vtable;
    bool dirty = true;
};

static_assert(offsetof(BindingHolder, dependencies) == 0);
static_assert(offsetof(BindingHolder, dep_nodes) == sizeof(void*));
static_assert(offsetof(BindingHolder, vtable) == 2 * sizeof(void*));
static_assert(offsetof(BindingHolder, dirty) == 3 * sizeof(void*));

static_assert(offsetof(BindingVTable, binding_drop) == 0 * sizeof(void*));
static_assert(offsetof(BindingVTable, evaluate) == 1 * sizeof(void*));
static_assert(offsetof(BindingVTable, mark_dirty) == 2 * sizeof(void*));
static_assert(offsetof(BindingVTable, intercept_set) == 3 * sizeof(void*));
static_assert(offsetof(BindingVTable, intercept_set_binding) == 4 * sizeof(void*));
static_assert(offsetof(BindingVTable, velocity) == 5 * sizeof(void*));
static_assert(sizeof(BindingVTable) == 6 * sizeof(void*));

namespace detail {

// The default slots: no reaction to dirty marks, writes and new bindings replace the binding,
// and no velocity.
void binding_mark_dirty_nothing(BindingHolder* holder, bool was_dirty);
bool binding_intercept_set_nothing(BindingHolder* holder, const void* value);
bool binding_intercept_set_binding_nothing(BindingHolder* holder, BindingHolder* new_holder);
std::optional<float> binding_no_velocity(const BindingHolder* holder);

} // namespace detail

// A recorded dependency costs one cell of four words.
static_assert(sizeof(DependencyNodeCell) == 4 * sizeof(void*));

} // namespace korva
