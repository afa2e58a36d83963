// Recording which bindings read which properties, and invalidating exactly the affected
// bindings when a property changes. Propagation only marks; nothing is evaluated until the
// property of a dirty binding is read again.
#pragma once

#include "core/properties/binding_holder.h"
#include "core/properties/current_binding.h"

#include <cstdint>

namespace korva {

// Marks every binding in the list dirty, depth first: a binding that was clean passes the mark
// on to its own dependents before the walk moves on; one that was already dirty is not
// descended into, since its dependents were marked when it became dirty.
void mark_dependencies_dirty(const DependencyListHead<BindingHolder*>& head);

namespace detail {

void mark_dependencies_dirty(std::uintptr_t head);

// Records a dependency of CURRENT_BINDING (which must be set) on the list headed by head (which
// must not be constant): one new cell in the binding's chain, its node at the front of the list.
inline void record_dependency_of_current_binding(std::uintptr_t& head) {
    BindingHolder* current = CURRENT_BINDING;
    link_unlinked_at_front(head, current->dep_nodes.push_front(current));
}

} // namespace detail
} // namespace korva
