/*
 * Keeps a platform timer in step with two observed properties. Tracking stores the owner handle,
 * then watches each property; a change in either one ends in update(), which reads both afresh and
 * stops, keeps or restarts the timer. Each tick goes through the weak owner before it reaches the
 * callback.
 */
#include "core/components/declared_timer.h"

#include "core/base/erased_weak_fn.h"
#include "core/platform/duration.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace korva {
namespace {

// Clamped before the unsigned cast: -5 gives 0 instead of a huge interval.
Duration declared_interval(const DeclaredTimer& timer) {
    return Duration::from_millis(
        static_cast<std::uint64_t>(std::max<std::int64_t>(timer.interval.get_untracked(), 0)));
}

template <typename T, auto Field>
void track_field(DeclaredTimer& timer, ChangeTracker& tracker) {
    // get() records the dependency that wakes the tracker. The new value is ignored because
    // update() rereads both properties.
    change_tracker_init_impl(
        tracker,
        ErasedWeakFn<ItemTreeVTable, T()>(
            [](void* self) { return (static_cast<DeclaredTimer*>(self)->*Field).get(); },
            timer.owner, &timer),
        ErasedWeakFn<ItemTreeVTable, void(T)>(
            [](void* self, T) { static_cast<DeclaredTimer*>(self)->update(); }, timer.owner,
            &timer));
}

} // namespace

void DeclaredTimer::track(ItemTreeWeak component) {
    // Must come first: track_field builds its weak handles from owner.
    owner = std::move(component);
    track_field<bool, &DeclaredTimer::running>(*this, running_changed);
    track_field<std::int64_t, &DeclaredTimer::interval>(*this, interval_changed);
}

void DeclaredTimer::update() {
    if (!running.get_untracked()) {
        timer.stop();
        return;
    }
    const Duration wanted = declared_interval(*this);
    if (timer.running() && timer.interval() == wanted) {
        return;
    }
    timer.start(TimerMode::Repeated, wanted, [weak = owner, self = this] {
        // The timer is a field of the component: while the component exists, so does self.
        if (const std::optional<ItemTreeRc> alive = weak.upgrade()) {
            // alive holds the component until the handler returns.
            self->triggered.call(std::tuple<>());
        }
    });
}

} // namespace korva
