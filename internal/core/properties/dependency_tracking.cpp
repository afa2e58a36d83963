#include "core/properties/dependency_tracking.h"

#include "core/base/fatal.h"
#include "core/properties/current_binding.h"

namespace korva {

void mark_dependencies_dirty(const DependencyListHead<BindingHolder*>& head) {
    detail::mark_dependencies_dirty(head.word());
}

namespace detail {

namespace {

// Marks one dependent and runs its hook; true when the mark must be passed on to the
// dependent's own dependents (it was clean, stays dirty after its hook, and has some). Inlined
// into the walk.
[[gnu::always_inline]] inline bool mark_one_dirty(BindingHolder& binding) {
    const bool was_dirty = binding.dirty;
    binding.dirty = true;
    // Most bindings have no hook; the call to the empty one is skipped.
    if (binding.vtable->mark_dirty != &binding_mark_dirty_nothing) {
        binding.vtable->mark_dirty(&binding, was_dirty);
    }
    if (binding.dependencies.is_constant()) [[unlikely]] {
        fatal("Const property marked as dirty");
    }
    return !was_dirty && binding.dirty && !binding.dependencies.is_empty();
}

// Whether marking binding runs any mark hook: its own, or those of the dependents it passes the
// mark on to. Only a hook can move a node out of the list being walked.
bool marking_runs_hooks(const BindingHolder& binding) {
    return binding.vtable->mark_dirty != &binding_mark_dirty_nothing ||
           (!binding.dirty && !binding.dependencies.is_empty());
}

// Marks the dependent of node, and its dependents, while a bookmark linked behind node keeps the
// walk's place, and returns the node to go on with. Out of line, so that the bookmark does not
// weigh on the frame of every walk.
[[gnu::noinline]] DependencyLinks* mark_dependent_dirty_keeping_place(DependencyLinks& node,
                                                                      BindingHolder& binding) {
    BindingDependencyNode bookmark(nullptr);
    link_behind(node, bookmark);
    if (mark_one_dirty(binding)) {
        mark_dependencies_dirty(binding.dependencies.word());
    }
    auto* next = reinterpret_cast<DependencyLinks*>(bookmark.next);
    bookmark.remove();
    return next;
}

} // namespace

void mark_dependencies_dirty(std::uintptr_t head) {
    // A change tracker's hook moves the tracker's most recent node into the queue of changed
    // trackers. When the hook is reached through the visited node's dependents, that node may
    // be the next one in this list, so the address of the next node is no safe place to go on
    // from: where hooks run, a bookmark linked behind the visited node keeps the place. Nodes
    // only ever enter a list at its front, so behind the last node there is nothing to keep.
    DependencyLinks* node = first_node(head);
    while (node != nullptr) {
        auto* next = reinterpret_cast<DependencyLinks*>(node->next);
        BindingHolder* binding = static_cast<BindingDependencyNode*>(node)->binding;
        if (binding == nullptr) {
            // The bookmark of a walk further up that passes through this list.
        } else if (next == nullptr) {
            // The last node: passing the mark on is all that is left of this walk, so the walk
            // goes on in the dependent's list instead of nesting, and a chain of any depth is
            // marked in one frame, in the same order.
            if (mark_one_dirty(*binding)) {
                next = first_node(binding->dependencies.word());
            }
        } else if (!marking_runs_hooks(*binding)) {
            (void)mark_one_dirty(*binding); // nothing to pass on
        } else {
            next = mark_dependent_dirty_keeping_place(*node, *binding);
        }
        node = next;
    }
}

} // namespace detail
} // namespace korva
