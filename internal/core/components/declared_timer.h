// DeclaredTimer: a timer that a component class declares. It runs while `running` is true,
// every `interval` milliseconds, and then invokes `triggered`. The class's update_timers calls
// update() for each of its timers; its init() calls track() once, so that two change trackers
// call update() again whenever the condition or the interval changes.
//
// The timer's callback holds the owning component weakly: once the component is gone, a due
// timer does nothing.
#pragma once

#include "core/item_tree/item_tree_vtable.h"
#include "core/platform/timer.h"
#include "core/properties/callback.h"
#include "core/properties/change_tracker.h"
#include "core/properties/property.h"

#include <cstdint>

namespace korva {

struct DeclaredTimer {
    DeclaredTimer() = default;
    DeclaredTimer(const DeclaredTimer&) = delete;
    DeclaredTimer& operator=(const DeclaredTimer&) = delete;

    // Installs the trackers of the condition and the interval; owner is the item-tree
    // component that holds the timer.
    void track(ItemTreeWeak owner);

    // Stops the timer while the condition is false. Otherwise leaves a timer that runs with
    // the declared interval alone, and starts it repeated with that interval when it is not
    // running or runs with another.
    void update();

    Property<bool> running;
    // Milliseconds; a negative interval counts as 0.
    Property<std::int64_t> interval;
    Callback<> triggered;

    // The fields below are the timer's own; they are public only so that component classes
    // holding a timer stay standard layout.
    ItemTreeWeak owner;
    Timer timer;
    ChangeTracker running_changed;
    ChangeTracker interval_changed;
};

} // namespace korva
