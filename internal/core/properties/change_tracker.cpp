#include "core/properties/change_tracker.h"

#include "core/base/log.h"

namespace korva {

constinit DependencyListHead<BindingHolder*>* CHANGED_NODES = nullptr;

namespace {

DependencyListHead<BindingHolder*>& changed_nodes() {
    if (CHANGED_NODES == nullptr) {
        CHANGED_NODES = new DependencyListHead<BindingHolder*>();
    }
    return *CHANGED_NODES;
}

// One cycle: runs the trackers that were queued when it began, the most recently marked
// first. Trackers marked meanwhile wait for the next cycle.
bool run_change_handlers_once() {
    if (CHANGED_NODES == nullptr || CHANGED_NODES->is_empty()) {
        return false;
    }
    DependencyListHead<BindingHolder*> cycle;
    cycle.take_all_from(*CHANGED_NODES);
    // The head is taken afresh each time: a notify function may destroy a queued tracker,
    // whose node then leaves this list.
    while (std::optional<BindingHolder*> tracker = cycle.take_head()) {
        (*tracker)->vtable->evaluate(*tracker, nullptr);
    }
    return true;
}

} // namespace

namespace detail {

void change_tracker_mark_dirty(BindingHolder* holder, bool) {
    // The tracker's other nodes stay in their lists, so a change of another input marks it
    // again and only moves this node back to the front: a tracker is queued at most once.
    if (DependencyNodeCell* first = holder->dep_nodes.first()) {
        changed_nodes().append(first->node);
    }
}

void queue_first_evaluation(BindingHolder* holder) {
    changed_nodes().append(holder->dep_nodes.push_front(holder));
}

} // namespace detail

void ChangeTracker::clear() {
    if (BindingHolder* inner = std::exchange(inner_, nullptr)) {
        inner->vtable->binding_drop(inner);
    }
}

void run_change_handlers() {
    constexpr int max_cycles = 10;
    for (int cycle = 0; cycle < max_cycles; ++cycle) {
        if (!run_change_handlers_once()) {
            return;
        }
    }
    debug_log("Korva: long changed callback chain detected");
}

} // namespace korva
