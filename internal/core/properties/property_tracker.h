// PropertyTracker: a binding that belongs to no property. It evaluates a function object as the
// root of a dependency set and later tells whether anything that function read has changed.
// The window uses trackers to know when to redraw, the renderer to cache per-item results.
//
// A tracker with a dirty handler calls the handler's notify() once per clean-to-dirty change,
// however many of its inputs change. Trackers start dirty and never move once used.
#pragma once

#include "core/properties/binding_holder.h"
#include "core/properties/current_binding.h"

#include <type_traits>
#include <utility>

namespace korva {

namespace detail {

// A tracker is not owned through its table and computes no value: those slots do nothing.
void tracker_drop_nothing(BindingHolder* holder);
BindingResult tracker_evaluate_nothing(BindingHolder* holder, void* value);

constexpr BindingVTable plain_tracker_vtable_slots() {
    return {tracker_drop_nothing,
            tracker_evaluate_nothing,
            binding_mark_dirty_nothing,
            binding_intercept_set_nothing,
            binding_intercept_set_binding_nothing,
            binding_no_velocity};
}

// The table of a tracker without a handler: every slot does nothing.
inline constexpr BindingVTable plain_tracker_vtable = plain_tracker_vtable_slots();

// The part of every tracker that does not depend on its handler.
class PropertyTrackerBase : private BindingHolder {
public:
    PropertyTrackerBase(const PropertyTrackerBase&) = delete;
    PropertyTrackerBase& operator=(const PropertyTrackerBase&) = delete;

    bool is_dirty() const { return dirty; }

    // Runs f with every property read inside it, at any depth of nested evaluation, recorded
    // against this tracker (replacing what the previous evaluation recorded), and returns f's
    // result. The tracker is clean afterwards.
    template <typename F>
    auto evaluate_as_dependency_root(F&& f) {
        dep_nodes.clear();
        if constexpr (std::is_void_v<std::invoke_result_t<F&&>>) {
            current_binding_storage::set(this, std::forward<F>(f));
            dirty = false;
        } else {
            auto result = current_binding_storage::set(this, std::forward<F>(f));
            dirty = false;
            return result;
        }
    }

    // Makes the binding being evaluated depend on this tracker. A tracker that read nothing
    // can never become dirty, so then nothing is recorded.
    void register_as_dependency_to_current_binding();

    BindingHolder* as_binding_holder() { return this; }

protected:
    explicit PropertyTrackerBase(const BindingVTable* table)
        : BindingHolder(table) {}
    // The nodes this tracker owns unlink themselves; its dependents are cut loose.
    ~PropertyTrackerBase() = default;

    static PropertyTrackerBase* from(BindingHolder* holder) {
        return static_cast<PropertyTrackerBase*>(holder);
    }
};

} // namespace detail

// The handler type of a plain tracker.
struct NoDirtyHandler {};

template <typename DirtyHandler>
concept TrackerDirtyHandler = requires(DirtyHandler& handler) {
    handler.notify();
};

template <typename DirtyHandler = NoDirtyHandler>
class PropertyTracker : public detail::PropertyTrackerBase {
    static_assert(std::is_same_v<DirtyHandler, NoDirtyHandler> ||
                  TrackerDirtyHandler<DirtyHandler>);

public:
    PropertyTracker() requires std::is_same_v<DirtyHandler, NoDirtyHandler>
        : PropertyTrackerBase(&detail::plain_tracker_vtable) {}
    explicit PropertyTracker(DirtyHandler handler) requires TrackerDirtyHandler<DirtyHandler>
        : PropertyTrackerBase(&table), handler_(std::move(handler)) {}

    static PropertyTracker new_with_dirty_handler(DirtyHandler handler) {
        return PropertyTracker(std::move(handler));
    }

    DirtyHandler& handler() { return handler_; }

private:
    // Qualified: inside a tracker the plain name is the private base's.
    static void notify_when_clean(::korva::BindingHolder* holder, bool was_dirty) {
        if (!was_dirty) {
            static_cast<PropertyTracker*>(from(holder))->handler_.notify();
        }
    }
    static constexpr BindingVTable make_table() {
        BindingVTable handler_table = detail::plain_tracker_vtable_slots();
        handler_table.mark_dirty = notify_when_clean;
        return handler_table;
    }
    static constexpr BindingVTable table = make_table();

    [[no_unique_address]] DirtyHandler handler_;
};

template <typename DirtyHandler>
PropertyTracker(DirtyHandler) -> PropertyTracker<DirtyHandler>;

} // namespace korva
