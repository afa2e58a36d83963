// Timer: a handle that runs a function object after an interval, once or repeatedly, from the
// event loop's pass (see TimerList). The handle is one 32-bit word: the list handle in bits 20
// to 31 and the slot key plus one in bits 0 to 19; 0 is a timer that was never started.
// Destroying the handle frees its slot; a handle whose list is gone acts as never started.
#pragma once

#include "core/base/boxed_fn.h"
#include "core/platform/duration.h"
#include "core/platform/timer_list.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace korva {

class KorvaContext;

class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    Timer(Timer&& other) noexcept
        : id_(std::exchange(other.id_, 0)) {}
    Timer& operator=(Timer&& other) noexcept {
        if (this != &other) {
            release();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Timer() { release(); }

    // Arms the timer on its list (the current one if it has none yet) with a new callable;
    // a running timer is re-armed from now.
    template <typename F>
    requires std::is_invocable_v < std::decay_t<F>
    & > void start(TimerMode mode, Duration interval, F&& callable) {
        start_with(mode, interval, BoxedFn<void()>(std::forward<F>(callable)));
    }
    // Like start, but a timer that has no list yet joins the context's list.
    template <typename F>
    requires std::is_invocable_v < std::decay_t<F>
    & > void start_on(const KorvaContext& context, TimerMode mode, Duration interval,
                      F&& callable) {
        bind_to(context);
        start(mode, interval, std::forward<F>(callable));
    }

    // Disarms the timer; its slot and callable stay for restart.
    void stop();
    // Arms the timer again from now, with the callable it has.
    void restart();
    bool running() const;
    std::optional<Duration> interval() const;

    std::uint32_t id() const { return id_; }

    static constexpr std::uint32_t key_bits = 20;
    static constexpr std::uint32_t key_mask = (1u << key_bits) - 1;

private:
    struct Resolved {
        TimerListRc list;
        std::optional<TimerList::Key> key;
    };
    std::optional<Resolved> resolve() const;

    void start_with(TimerMode mode, Duration interval, BoxedFn<void()> callable);
    void bind_to(const KorvaContext& context);
    void release();

    std::uint32_t id_ = 0;
};

static_assert(sizeof(Timer) == 4);

namespace detail {
void single_shot_on(const KorvaContext& context, Duration interval, BoxedFn<void()> callable);
} // namespace detail

// Runs callable once after the interval on the context's list. There is no handle: the slot is
// freed after the call.
template <typename F>
requires std::is_invocable_v < std::decay_t<F>
& > void single_shot_on(const KorvaContext& context, Duration interval, F&& callable) {
    detail::single_shot_on(context, interval, BoxedFn<void()>(std::forward<F>(callable)));
}

} // namespace korva
