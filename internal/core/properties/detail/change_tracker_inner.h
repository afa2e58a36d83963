// The heap record of a change tracker: a binding header (nothing depends on a tracker, so its
// `dependencies` stay empty), then the data and function objects, the last computed value, and
// whether the tracker is evaluating or notifying right now.
#pragma once

#include "core/base/fatal.h"
#include "core/properties/binding_holder.h"
#include "core/properties/current_binding.h"

#include <utility>

namespace korva::detail {

// Moves the tracker's most recently recorded node into the queue of changed trackers.
void change_tracker_mark_dirty(BindingHolder* holder, bool was_dirty);
// Queues a tracker whose first evaluation waits for the next run of the change handlers.
void queue_first_evaluation(BindingHolder* holder);

template <typename T, typename Data, typename Eval, typename Notify>
struct ChangeTrackerInner : BindingHolder {
    ChangeTrackerInner(Data&& tracker_data, Eval&& eval_function, Notify&& notify_function)
        : BindingHolder(&table)
        , data(std::move(tracker_data))
        , eval(std::move(eval_function))
        , notify(std::move(notify_function)) {}

    Data data;
    [[no_unique_address]] Eval eval;
    [[no_unique_address]] Notify notify;
    T value{};
    bool evaluating = false;

    static ChangeTrackerInner* of(BindingHolder* holder) {
        return static_cast<ChangeTrackerInner*>(holder);
    }

    T compute() {
        return current_binding_storage::set(this, [this] { return eval(data); });
    }

    // Ends an evaluation; a tracker cleared or destroyed by its own functions meanwhile is
    // freed now.
    static void finish(ChangeTrackerInner* inner) {
        const bool still_owned = std::exchange(inner->evaluating, false);
        if (!still_owned) {
            destroy(inner);
        }
    }

    static void destroy(ChangeTrackerInner* inner) {
        inner->dep_nodes.clear();
        delete inner;
    }

    // The first evaluation of an immediately started tracker: the value is recorded, nobody is
    // notified.
    static void evaluate_first(ChangeTrackerInner* inner) {
        inner->evaluating = true;
        inner->value = inner->compute();
        finish(inner);
    }

    static BindingResult evaluate(BindingHolder* holder, void*) {
        ChangeTrackerInner* inner = of(holder);
        inner->dep_nodes.clear();
        if (inner->evaluating) [[unlikely]] {
            fatal("assertion failed: !inner.evaluating.get()");
        }
        inner->evaluating = true;
        T new_value = inner->compute();
        if (!(new_value == inner->value)) {
            inner->value = std::move(new_value);
            inner->notify(inner->data, inner->value);
        }
        finish(inner);
        return BindingResult::KeepBinding;
    }

    // While the tracker evaluates, its evaluation owns the record and frees it at the end.
    static void drop(BindingHolder* holder) {
        ChangeTrackerInner* inner = of(holder);
        if (inner->evaluating) {
            inner->evaluating = false;
            return;
        }
        destroy(inner);
    }

    static constexpr BindingVTable table{drop,
                                         evaluate,
                                         change_tracker_mark_dirty,
                                         binding_intercept_set_nothing,
                                         binding_intercept_set_binding_nothing,
                                         binding_no_velocity};
};

} // namespace korva::detail
