// ChangeTracker: the eager construct of the reactive runtime. It watches a value computed from
// properties and calls a notify function with the new value whenever the value changes.
// Notification is deferred: a change only queues the tracker in CHANGED_NODES, and the queue
// is drained once per pass of the event loop by run_change_handlers, after timers and
// animations have run.
//
// Notify functions may set properties (queueing further trackers for the next cycle), clear or
// destroy trackers, their own included, and create new ones.
#pragma once

#include "core/base/erased_weak_fn.h"
#include "core/base/fatal.h"
#include "core/properties/binding_holder.h"
#include "core/properties/detail/change_tracker_inner.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace korva {

enum class ChangeTrackerStart : std::uint8_t {
    // Evaluate now and record the value; notify only on later changes.
    Immediate,
    // Evaluate first in the next run of the change handlers, notifying if the value differs
    // from the value type's default.
    Deferred,
};

// The queue of trackers whose inputs changed and that have not run yet; created on first use.
extern constinit DependencyListHead<BindingHolder*>* CHANGED_NODES;

class ChangeTracker {
public:
    ChangeTracker() = default;
    ChangeTracker(const ChangeTracker&) = delete;
    ChangeTracker& operator=(const ChangeTracker&) = delete;
    ~ChangeTracker() { clear(); }

    // Watches eval(data); calls notify(data, value) when the value changes. Re-initialising
    // first clears the tracker.
    template <typename Data, typename Eval, typename Notify>
    void init(Data data, Eval eval, Notify notify,
              ChangeTrackerStart start = ChangeTrackerStart::Immediate) {
        using T = std::remove_cvref_t<std::invoke_result_t<Eval&, Data&>>;
        static_assert(std::default_initializable<T> && std::equality_comparable<T>);
        static_assert(std::invocable<Notify&, Data&, const T&>);
        using Inner = detail::ChangeTrackerInner<T, Data, Eval, Notify>;

        clear();
        auto* inner = new Inner(std::move(data), std::move(eval), std::move(notify));
        inner_ = inner;
        switch (start) {
        case ChangeTrackerStart::Immediate:
            Inner::evaluate_first(inner);
            break;
        case ChangeTrackerStart::Deferred:
            detail::queue_first_evaluation(inner);
            break;
        }
    }

    void clear();
    bool is_initialized() const { return inner_ != nullptr; }

private:
    BindingHolder* inner_ = nullptr;
};

// Drains CHANGED_NODES: up to ten cycles, each running the trackers queued before it began.
// When the tenth cycle still ran a tracker, the chain is logged as too long and what it queued
// waits for the next call.
void run_change_handlers();

// What a tracker of generated code holds: the erased functions that compute the watched value
// and handle its changes, both reaching the component weakly.
template <typename T, typename VTable>
struct ErasedChangeHandlers {
    ErasedWeakFn<VTable, T()> eval;
    ErasedWeakFn<VTable, void(T)> notify;
};

// The form used by generated code: always started immediately. A tracker whose component is
// gone must not run, so evaluating or notifying it is fatal.
template <typename T, typename VTable>
void change_tracker_init_impl(ChangeTracker& tracker, ErasedWeakFn<VTable, T()> eval,
                              ErasedWeakFn<VTable, void(T)> notify) {
    using Handlers = ErasedChangeHandlers<T, VTable>;
    tracker.init(
        Handlers{std::move(eval), std::move(notify)},
        [](Handlers& handlers) {
            std::optional<T> value = handlers.eval.upgrade_and_call();
            if (!value) [[unlikely]] {
                fatal("change tracker on dropped component");
            }
            return std::move(*value);
        },
        [](Handlers& handlers, const T& value) {
            if (!handlers.notify.upgrade_and_call(value)) [[unlikely]] {
                fatal("change tracker on dropped component");
            }
        });
}

} // namespace korva
