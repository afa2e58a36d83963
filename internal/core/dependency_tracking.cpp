#include "core/dependency_tracking.h"

#include "core/current_binding.h"
#include "core/fatal.h"

namespace korva {

void mark_dependencies_dirty(const DependencyListHead<BindingHolder*>& head) {
    detail::mark_dependencies_dirty(head.word());
}

namespace detail {

void mark_dependencies_dirty(std::uintptr_t head) {
    DependencyLinks* node = first_node(head);
    while (node != nullptr) {
        // Read before the hook runs: a change tracker's hook moves one of its own nodes into
        // the queue of changed trackers, which may be this one.
        auto* next = reinterpret_cast<DependencyLinks*>(node->next);
        BindingHolder* binding = static_cast<BindingDependencyNode*>(node)->binding;
        const bool was_dirty = binding->dirty;
        binding->dirty = true;
        binding->vtable->mark_dirty(binding, was_dirty);
        if (binding->dependencies.is_constant()) [[unlikely]] {
            fatal("Const property marked as dirty");
        }
        if (!was_dirty) {
            mark_dependencies_dirty(binding->dependencies.word());
        }
        node = next;
    }
}

void record_dependency_of_current_binding(std::uintptr_t& head) {
    BindingHolder* current = CURRENT_BINDING;
    link_at_front(head, current->dep_nodes.push_front(current));
}

} // namespace detail
} // namespace korva
