// KorvaContext: the one runtime context of the process. It owns the installed platform and the
// timer list, counts the shown windows, and is where log lines, the clock and the per-pass
// update of the event loop meet. set_platform installs the platform once and creates the
// context; from then on GLOBAL_CONTEXT holds it until the program ends.
#pragma once

#include "core/animations/instant.h"
#include "core/base/boxed_fn.h"
#include "core/base/checked_cell.h"
#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/input/key_event.h"
#include "core/platform/platform.h"
#include "core/platform/timer_list.h"
#include "core/properties/property.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace korva {

enum class ColorScheme : std::uint8_t {
    Unknown = 0,
    Dark = 1,
    Light = 2,
};

// Receives log lines instead of the platform while it is installed.
using LogHandler = BoxedFn<void(std::string_view)>;

class WindowAdapter;
struct WindowEvent;

// Told about every window that is shown, and about every event a window handled (with whether
// it was handled); for tools that follow the windows of a program.
using WindowShownHook = BoxedFn<void(const Rc<WindowAdapter>&)>;
using WindowEventObserver = BoxedFn<void(const Rc<WindowAdapter>&, const WindowEvent&, bool)>;

// The context's record, pinned in its counted block.
struct KorvaContextInner {
    KorvaContextInner(Platform platform_object, TimerListRc timer_list)
        : platform(std::move(platform_object))
        , timers(std::move(timer_list)) {}
    KorvaContextInner(const KorvaContextInner&) = delete;
    KorvaContextInner& operator=(const KorvaContextInner&) = delete;

    Platform platform;
    TimerListRc timers;
    // Shown windows plus keep-alive references; the loop may end when it drops to 0.
    CheckedCell<std::int32_t> window_count;
    Property<ColorScheme> color_scheme{ColorScheme::Unknown};
    Property<char> decimal_separator{'.'};
    CheckedCell<std::optional<LogHandler>> log_handler;
    // The modifier keys held, as the windows' key handling last saw them.
    CheckedCell<KeyboardModifiers> keyboard_modifiers;
    CheckedCell<std::optional<WindowShownHook>> window_shown_hook;
    CheckedCell<std::optional<WindowEventObserver>> event_observer;
};

class KorvaContext {
public:
    // Builds the context around the platform, adopting the timers started before any context
    // existed. The first context built becomes the global one.
    static KorvaContext create(Platform platform);

    static std::optional<KorvaContext> upgrade(const Weak<KorvaContextInner>& weak);
    Weak<KorvaContextInner> downgrade() const { return inner_.downgrade(); }

    const Platform& platform() const { return inner_->platform; }
    const TimerListRc& timers() const { return inner_->timers; }
    CheckedCell<std::int32_t>& window_count() const { return inner_->window_count; }
    KorvaContextInner& inner() const { return *inner_; }

    // Read with dependency tracking, so that bindings follow a change of the system's scheme.
    ColorScheme color_scheme() const { return inner_->color_scheme.get(); }
    char decimal_separator() const { return inner_->decimal_separator.get(); }

    Result<Ok, PlatformError> run_event_loop() const { return platform().run_event_loop(); }

    // One pass of the event loop's work: the animation clock, then due timers, then change
    // handlers, so that handlers see what animations and timers produced in this pass.
    void update_timers_and_animations() const;
    // Only the first step of the pass: the animation clock to the platform's time, so that
    // input sees the animated values as they are now.
    void update_animations() const;

    // Drops one keep-alive reference; when none is left, asks the platform to end its loop.
    void release_keepalive() const;

    void dispatch_log_message(std::string_view text) const;
    void set_log_handler(std::optional<LogHandler> handler) const;

    friend bool operator==(const KorvaContext& a, const KorvaContext& b) {
        return a.inner_ == b.inner_;
    }

private:
    explicit KorvaContext(Rc<KorvaContextInner> inner)
        : inner_(std::move(inner)) {}

    Rc<KorvaContextInner> inner_;
};

// A shared clone of GLOBAL_CONTEXT, or nothing before a platform is installed.
std::optional<KorvaContext> global_context();
// The colour scheme the global context reports, read with dependency tracking; Unknown before a
// platform is installed.
ColorScheme context_color_scheme();
// EVENTLOOP_PROXY, filled at installation when the platform offers one.
const EventLoopProxy* event_loop_proxy();

// Installs the platform and creates the global context. A second call destroys the given
// platform and returns AlreadySet.
Result<Ok, SetPlatformError> set_platform(Platform platform);

// The per-pass entry point of the event loop. Without a context it fires the pending timers
// with the clock at 0.
void update_timers_and_animations();

// Asks the event loop to end, through the proxy the platform offered at installation.
Result<Ok, EventLoopError> quit_event_loop();

// Calls f with the installed platform; f returns a Result with PlatformError. Without a
// platform it fails with NoPlatform; no default platform is built in.
template <typename F>
auto with_platform(F&& f) -> std::invoke_result_t<F, const Platform&> {
    if (std::optional<KorvaContext> context = global_context()) {
        return f(context->platform());
    }
    if (event_loop_proxy() != nullptr) {
        return Err(PlatformError::set_platform_error());
    }
    return Err(PlatformError::no_platform());
}

// The destination of the runtime's debug log once a context is installed: the context's log
// handler or the platform's debug_log. Without a context the line is dropped.
void log_message(std::string_view text);

// Advances the animation clock to the pass's time; by default the animation driver's update.
// Tests whose contexts run clocks of their own install another, since the animation clock is
// one for the whole process and never goes back. nullptr advances nothing.
using AnimationUpdate = void (*)(Instant now);
// Installs the update and returns the previous one. Passing nullptr removes it.
AnimationUpdate set_animation_update(AnimationUpdate update);

} // namespace korva
