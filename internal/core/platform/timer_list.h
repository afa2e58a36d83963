// TimerList: the timers of one runtime context, a slot per timer and the armed deadlines in
// order. Timers fire only when the event loop calls activate_expired once per pass, so a timer
// fires at the first pass at or after its deadline. The list lives in a counted checked cell;
// it is never borrowed while a timer's callback runs, so callbacks may start, stop, restart
// and destroy timers of the same list.
//
// TIMERS is the process-wide registry that turns the 12-bit list handle inside a Timer id back
// into a list, and holds the pending list that collects timers started before any context
// exists; the first context adopts it.
#pragma once

#include "core/animations/instant.h"
#include "core/base/boxed_fn.h"
#include "core/base/checked_cell.h"
#include "core/base/rc.h"
#include "core/base/slot_store.h"
#include "core/platform/duration.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korva {

struct KorvaContextInner;

enum class TimerMode : std::uint8_t {
    SingleShot = 0, // fires once, then stops but keeps its slot so it can be restarted
    Repeated = 1,   // fires every interval until stopped
};

// What a slot calls when it fires.
class CallbackVariant {
public:
    enum class Kind : std::uint8_t {
        Empty,
        MultiFire,  // installed by Timer::start; called on every firing
        SingleFire, // installed by single_shot_on; consumed by its call, then the slot is freed
    };

    CallbackVariant() = default;
    CallbackVariant(Kind kind, BoxedFn<void()> function)
        : kind_(kind)
        , function_(std::move(function)) {}
    CallbackVariant(CallbackVariant&& other) noexcept
        : kind_(std::exchange(other.kind_, Kind::Empty))
        , function_(std::move(other.function_)) {}
    CallbackVariant& operator=(CallbackVariant&& other) noexcept {
        CallbackVariant old(std::move(*this));
        kind_ = std::exchange(other.kind_, Kind::Empty);
        function_ = std::move(other.function_);
        return *this;
    }

    Kind kind() const { return kind_; }
    bool is_empty() const { return kind_ == Kind::Empty; }
    void call() { function_(); }

private:
    Kind kind_ = Kind::Empty;
    BoxedFn<void()> function_;
};

struct TimerData {
    Duration duration;
    CallbackVariant callback;
    TimerMode mode = TimerMode::SingleShot;
    bool running = false;         // the timer is in the active list
    bool removed = false;         // the handle was destroyed while the callback ran
    bool being_activated = false; // the timer is in the middle of being fired
};

struct ActiveTimer {
    Instant timeout;
    std::uint32_t id; // the slot key
};

class TimerList {
public:
    using Key = SlotStore<TimerData>::Key;

    // A Timer id keeps the key plus one in its low 20 bits.
    static constexpr std::uint32_t max_timers = (1u << 20) - 1;

    TimerList() = default;
    TimerList(const TimerList&) = delete;
    TimerList& operator=(const TimerList&) = delete;

    // Fires every timer whose deadline is at or before now; true if any fired.
    static bool activate_expired(CheckedCell<TimerList>& list, Instant now);

    // The operations below run with the list borrowed mutably.

    // Gives the slot new contents and arms it; without a key, takes a new slot. The previous
    // contents of a reused slot are handed back so that the caller destroys them after
    // releasing the list: destroying a callback may destroy timers of this same list.
    Key start_or_restart_timer(std::optional<Key> key, TimerMode mode, Duration interval,
                               CallbackVariant callback, TimerData& displaced);
    // Takes a new slot, the most recently freed one first.
    Key insert_timer(TimerData contents);
    // Arms the slot at the current time plus its interval.
    void activate_timer(Key key);
    // Inserts before any entry with the same deadline, so that of two timers due at once the
    // one armed later fires first.
    void register_active_timer(Instant deadline, Key key);
    // Disarms the slot; nothing if it is not armed.
    void deactivate_timer(Key key);

    // The owning context's clock; 0 without a context.
    Instant now() const;

    std::optional<Key> callback_active;
    std::optional<std::uint32_t> handle;
    SlotStore<TimerData> timers;
    std::vector<ActiveTimer> active_timers; // sorted by timeout, earliest first
    Weak<KorvaContextInner> owning_context;

private:
    static void fire(CheckedCell<TimerList>& list, Key key);

    // The storage of the previous pass's active vector, kept so that a pass that fires timers
    // swaps vectors instead of allocating one.
    std::vector<ActiveTimer> spare_active_timers_;
};

using TimerListRc = Rc<CheckedCell<TimerList>>;

struct ThreadTimers {
    // The list handle of a list is its 1-based index here; indices are never reused.
    std::vector<Weak<CheckedCell<TimerList>>> lists;
    std::optional<TimerListRc> pending;
};

// The TIMERS registry, created on first use.
CheckedCell<ThreadTimers>& thread_timers();

// The context's list when a context exists; otherwise the pending list, created on first use.
TimerListRc current_timers();
// Removes and returns the pending list, or a new empty list.
TimerListRc take_pending_timers();
// The list's handle for Timer ids, assigned on first use.
std::uint32_t list_handle(const TimerListRc& list);
// The list named by a handle, if it still exists.
std::optional<TimerListRc> list_for_handle(std::uint32_t handle);
// The list will read its clock from this context's platform.
void set_owning_context(const TimerListRc& list, Weak<KorvaContextInner> context);
// Fires the due timers of current_timers(); used while no context exists.
bool maybe_activate_timers(Instant now);

} // namespace korva
