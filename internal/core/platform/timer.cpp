/*
 * Unpacks a handle's id into a list and a slot key, and carries out the handle's operations by
 * borrowing that list. These operations resolve the id afresh, so an id whose list is gone finds
 * nothing to act on. Starting takes a slot when there is none and writes its key into the id;
 * releasing clears the id and frees the slot, or leaves that to the firing pass.
 */
#include "core/platform/timer.h"

#include "core/platform/korva_context.h"

namespace korva {

// An id of 2097158 is (2 << 20) | 6, which gives list handle 2 and key 5. Zero low bits mean a
// list without a slot, so the key stays empty.
std::optional<Timer::Resolved> Timer::resolve() const {
    if (id_ == 0) {
        return std::nullopt;
    }
    std::optional<TimerListRc> list = list_for_handle(id_ >> key_bits);
    if (!list) {
        return std::nullopt;
    }
    std::optional<TimerList::Key> key;
    if ((id_ & key_mask) != 0) {
        key = (id_ & key_mask) - 1;
    }
    return Resolved{std::move(*list), key};
}

void Timer::start_with(TimerMode mode, Duration interval, BoxedFn<void()> callable) {
    std::optional<Resolved> resolved = resolve();
    if (!resolved) {
        resolved.emplace(Resolved{current_timers(), std::nullopt});
    }
    // Taken before the mutable borrow below, because list_handle borrows the same list itself.
    const std::uint32_t handle = list_handle(resolved->list);
    // The previous contents of the slot die after the list is released: its callable may own
    // other timers of the list.
    TimerData displaced;
    TimerList::Key key = 0;
    {
        auto list = resolved->list->borrow_mut();
        key = list->start_or_restart_timer(
            resolved->key, mode, interval,
            CallbackVariant(CallbackVariant::Kind::MultiFire, std::move(callable)), displaced);
    }
    id_ = (handle << key_bits) | (key + 1);
}

void Timer::bind_to(const KorvaContext& context) {
    if (resolve()) {
        return;
    }
    // Leaves the key bits zero, so the next start_with finds this list and takes a new slot in it.
    id_ = list_handle(context.timers()) << key_bits;
}

void Timer::stop() {
    std::optional<Resolved> resolved = resolve();
    if (!resolved || !resolved->key) {
        return;
    }
    resolved->list->borrow_mut()->deactivate_timer(*resolved->key);
}

void Timer::restart() {
    std::optional<Resolved> resolved = resolve();
    if (!resolved || !resolved->key) {
        return;
    }
    auto list = resolved->list->borrow_mut();
    // Disarming first keeps the slot to one armed entry; activate_timer alone would add a second.
    list->deactivate_timer(*resolved->key);
    list->activate_timer(*resolved->key);
}

bool Timer::running() const {
    std::optional<Resolved> resolved = resolve();
    if (!resolved || !resolved->key) {
        return false;
    }
    return resolved->list->borrow()->timers[*resolved->key].running;
}

std::optional<Duration> Timer::interval() const {
    std::optional<Resolved> resolved = resolve();
    if (!resolved || !resolved->key) {
        return std::nullopt;
    }
    return resolved->list->borrow()->timers[*resolved->key].duration;
}

void Timer::release() {
    std::optional<Resolved> resolved = resolve();
    id_ = 0;
    if (!resolved || !resolved->key) {
        return;
    }
    // Declared before the borrow so that it is destroyed after it: the callable may own other
    // timers of this list.
    TimerData freed;
    auto list = resolved->list->borrow_mut();
    list->deactivate_timer(*resolved->key);
    TimerData& timer = list->timers[*resolved->key];
    if (timer.being_activated) {
        // Firing right now: the slot goes when the callback returns.
        timer.removed = true;
    } else {
        freed = list->timers.remove(*resolved->key);
    }
}

namespace detail {

void single_shot_on(const KorvaContext& context, Duration interval, BoxedFn<void()> callable) {
    auto list = context.timers()->borrow_mut();
    TimerData contents;
    contents.duration = interval;
    contents.callback = CallbackVariant(CallbackVariant::Kind::SingleFire, std::move(callable));
    contents.mode = TimerMode::SingleShot;
    const TimerList::Key key = list->insert_timer(std::move(contents));
    list->activate_timer(key);
}

} // namespace detail

} // namespace korva
