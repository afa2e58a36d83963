/*
 * Arms timers in a vector sorted by deadline and fires the due ones in two phases. A pass first
 * takes out the due entries and re-arms repeated timers under one mutable borrow, then calls each
 * callback with the list unborrowed. Slots stay in place while their callbacks run, and flags in
 * the slot tell fire() whether to keep or free it afterwards. A process-wide registry maps small
 * handles to lists and holds the list used before a context exists.
 */
#include "core/platform/timer_list.h"

#include "core/base/fatal.h"
#include "core/base/heap_owner.h"
#include "core/platform/korva_context.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace korva {

namespace {

// Created on first use and never destroyed: timers may be destroyed during program exit, after
// the static destructors of other translation units have run.
CheckedCell<ThreadTimers>* TIMERS = nullptr;

// Twelve bits give 4096 values, and 0 is kept for a timer that was never started, which leaves
// 4095 handles.
constexpr std::uint32_t max_list_handles = (1u << 12) - 1;

TimerListRc new_timer_list() {
    const HeapOwnerScope owner(HeapOwner::Timer);
    return TimerListRc::make();
}

} // namespace

CheckedCell<ThreadTimers>& thread_timers() {
    if (TIMERS == nullptr) {
        TIMERS = new CheckedCell<ThreadTimers>();
    }
    return *TIMERS;
}

TimerListRc current_timers() {
    if (std::optional<KorvaContext> context = global_context()) {
        return context->timers();
    }
    auto registry = thread_timers().borrow_mut();
    if (!registry->pending) {
        registry->pending.emplace(new_timer_list());
    }
    return *registry->pending;
}

// Once a global context exists, current_timers() no longer fills the pending slot, so contexts
// built later get a fresh list.
TimerListRc take_pending_timers() {
    std::optional<TimerListRc> pending;
    {
        auto registry = thread_timers().borrow_mut();
        pending = std::exchange(registry->pending, std::nullopt);
    }
    if (pending) {
        return std::move(*pending);
    }
    return new_timer_list();
}

std::uint32_t list_handle(const TimerListRc& list) {
    if (std::optional<std::uint32_t> cached = list->borrow()->handle) {
        return *cached;
    }
    std::uint32_t handle = 0;
    {
        auto registry = thread_timers().borrow_mut();
        // Dropping the dead entries releases their blocks; the indices of the live ones stay.
        for (Weak<CheckedCell<TimerList>>& entry : registry->lists) {
            // A dead entry is emptied rather than erased, because erasing would shift the later
            // indices and make existing timer ids name the wrong list. It therefore still counts
            // towards the limit below.
            if (!entry.is_alive()) {
                entry = Weak<CheckedCell<TimerList>>();
            }
        }
        if (registry->lists.size() == max_list_handles) [[unlikely]] {
            fatal("too many timer lists");
        }
        registry->lists.push_back(list.downgrade());
        handle = static_cast<std::uint32_t>(registry->lists.size());
    }
    // Needs a mutable borrow, so the caller must not hold the list borrowed when it asks for a
    // first handle.
    list->borrow_mut()->handle = handle;
    return handle;
}

std::optional<TimerListRc> list_for_handle(std::uint32_t handle) {
    if (handle == 0) {
        return std::nullopt;
    }
    auto registry = thread_timers().borrow();
    if (handle > registry->lists.size()) {
        return std::nullopt;
    }
    return registry->lists[handle - 1].upgrade();
}

void set_owning_context(const TimerListRc& list, Weak<KorvaContextInner> context) {
    list->borrow_mut()->owning_context = std::move(context);
}

bool maybe_activate_timers(Instant now) {
    TimerListRc list = current_timers();
    return TimerList::activate_expired(*list, now);
}

Instant TimerList::now() const {
    if (std::optional<Rc<KorvaContextInner>> context = owning_context.upgrade()) {
        return (*context)->platform.duration_since_start().as_millis();
    }
    return 0;
}

void TimerList::register_active_timer(Instant deadline, Key key) {
    // The key must not be armed already. With deadlines 10, 20, 20 a new 20 goes to index 1, ahead
    // of its equals.
    const auto position =
        std::lower_bound(active_timers.begin(), active_timers.end(), deadline,
                         [](const ActiveTimer& entry, Instant t) { return entry.timeout < t; });
    const HeapOwnerScope owner(HeapOwner::Timer);
    active_timers.insert(position, ActiveTimer{deadline, key});
    timers[key].running = true;
}

void TimerList::activate_timer(Key key) {
    // A deadline past the end of the clock is its last millisecond, which never comes.
    const Instant start = now();
    const Instant interval = timers[key].duration.as_millis();
    // Compared by subtraction because the sum itself could wrap to a small value and make the
    // timer due at once.
    const Instant deadline = interval > UINT64_MAX - start ? UINT64_MAX : start + interval;
    register_active_timer(deadline, key);
}

void TimerList::deactivate_timer(Key key) {
    const auto position = std::find_if(active_timers.begin(), active_timers.end(),
                                       [key](const ActiveTimer& entry) { return entry.id == key; });
    if (position == active_timers.end()) {
        return;
    }
    active_timers.erase(position);
    timers[key].running = false;
}

TimerList::Key TimerList::insert_timer(TimerData contents) {
    // Keeping to 2^20 - 1 slots lets a key plus one fit in the 20 bits of a Timer id.
    if (timers.size() == max_timers) [[unlikely]] {
        fatal("too many timers");
    }
    const HeapOwnerScope owner(HeapOwner::Timer);
    return timers.insert(std::move(contents));
}

TimerList::Key TimerList::start_or_restart_timer(std::optional<Key> key, TimerMode mode,
                                                 Duration interval, CallbackVariant callback,
                                                 TimerData& displaced) {
    TimerData contents;
    contents.duration = interval;
    contents.callback = std::move(callback);
    contents.mode = mode;
    if (key) {
        // Must come before the slot is overwritten and armed again, or the old deadline would stay
        // in the list beside the new one.
        deactivate_timer(*key);
        TimerData& slot = timers[*key];
        // A timer restarted from its own callback is still being fired, so the mark carries over
        // to the new contents until fire() clears it.
        contents.being_activated = slot.being_activated;
        displaced = std::exchange(slot, std::move(contents));
    } else {
        key = insert_timer(std::move(contents));
    }
    activate_timer(*key);
    return *key;
}

bool TimerList::activate_expired(CheckedCell<TimerList>& cell, Instant now) {
    {
        auto list = cell.borrow();
        // With nothing due, the pass ends before the recursion check, so a nested call from a
        // callback is fatal only when a timer is due or no timer is armed.
        if (!list->active_timers.empty() && list->active_timers.front().timeout > now) {
            return false;
        }
        if (list->callback_active) [[unlikely]] {
            fatal("Recursion in timer code");
        }
    }

    // The due entries leave the list before any callback runs, so that callbacks can arm
    // timers (their own included) without disturbing this pass.
    std::vector<ActiveTimer> taken;
    std::size_t due_count = 0;
    {
        auto list = cell.borrow_mut();
        list->spare_active_timers_.clear();
        taken = std::exchange(list->active_timers, std::move(list->spare_active_timers_));
        // The vector is sorted, so the due entries are a prefix: deadlines 10, 20, 30 with now at
        // 20 give a count of 2.
        due_count = static_cast<std::size_t>(
            std::partition_point(taken.begin(), taken.end(),
                                 [now](const ActiveTimer& entry) { return entry.timeout <= now; }) -
            taken.begin());
        for (std::size_t i = 0; i < due_count; ++i) {
            const Key key = taken[i].id;
            TimerData& timer = list->timers[key];
            KORVA_ASSERT(!timer.being_activated);
            timer.being_activated = true;
            switch (timer.mode) {
            // A 100 ms timer due at 200 but fired at 350 is next due at 450, not 300. One with
            // interval 0 waits for the next pass, because the due entries are already fixed.
            case TimerMode::Repeated:
                // Relative to the time of firing: a late timer skips the periods it missed.
                list->activate_timer(key);
                break;
            case TimerMode::SingleShot:
                timer.running = false;
                break;
            }
        }
        // Repeated timers may already be back in the list, so the entries not yet due are inserted
        // by deadline rather than appended.
        for (std::size_t i = due_count; i < taken.size(); ++i) {
            list->register_active_timer(taken[i].timeout, taken[i].id);
        }
    }

    for (std::size_t i = 0; i < due_count; ++i) {
        fire(cell, taken[i].id);
    }

    {
        auto list = cell.borrow_mut();
        // The larger buffer is kept, so that later passes can reuse its capacity.
        if (taken.capacity() > list->spare_active_timers_.capacity()) {
            list->spare_active_timers_ = std::move(taken);
        }
    }
    return due_count > 0;
}

// Moves the callable out of its slot, calls it without a borrow, then puts it back or frees the
// slot. The slot stays occupied during the call, so its key cannot pass to another timer
// meanwhile.
void TimerList::fire(CheckedCell<TimerList>& cell, Key key) {
    // Whatever leaves the list is destroyed after the borrow ends: destroying a callable may
    // destroy timers of this list.
    TimerData freed;
    CallbackVariant callback;
    {
        auto list = cell.borrow_mut();
        TimerData& timer = list->timers[key];
        if (timer.removed) {
            // An earlier callback of this pass destroyed the handle: its callable may refer to
            // whatever was destroyed with it, so it is not called any more.
            freed = list->timers.remove(key);
            return;
        }
        list->callback_active = key;
        callback = std::move(timer.callback);
    }

    switch (callback.kind()) {
    case CallbackVariant::Kind::SingleFire: {
        CallbackVariant consumed = std::move(callback);
        consumed.call();
        // Destroys the callable before the list is borrowed again, since whatever it captured may
        // include timers of this list.
        consumed = CallbackVariant();
        auto list = cell.borrow_mut();
        list->callback_active.reset();
        freed = list->timers.remove(key);
        return;
    }
    case CallbackVariant::Kind::MultiFire:
        callback.call();
        break;
    case CallbackVariant::Kind::Empty:
        break;
    }

    CallbackVariant replaced;
    auto list = cell.borrow_mut();
    // Looked up afresh, because the callback may have added timers or given this slot new
    // contents.
    TimerData& timer = list->timers[key];
    if (timer.callback.is_empty()) {
        timer.callback = std::move(callback);
    } else {
        // The callback started its own timer again with a new callable; that one stays.
        replaced = std::move(callback);
    }
    list->callback_active.reset();
    // The handle was destroyed during the call. The slot is freed only now, and its contents move
    // to freed, which outlives the borrow.
    if (timer.removed) {
        freed = list->timers.remove(key);
    } else {
        timer.being_activated = false;
    }
}

} // namespace korva
