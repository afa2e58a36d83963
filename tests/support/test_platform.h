// A platform for host tests: a millisecond clock the test sets, a recorded debug log, window
// adapters made by a function the test sets, and an event-loop proxy when the test asks for
// one. Its state lives outside the platform object, so a test keeps reaching it after the
// object has moved into a context (and can see that the object was destroyed).
#pragma once

#include "core/platform/korva_context.h"
#include "core/platform/platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korva::test_support {

struct TestPlatformState {
    Duration now;
    std::vector<std::string> log;
    bool offers_proxy = false;
    int proxies_made = 0;
    int quit_requests = 0;
    bool destroyed = false;
    Weak<KorvaContextInner> bound_context;
    // run_event_loop runs this many passes of its context's update, advancing the clock by the
    // step before each.
    int loop_passes = 0;
    std::uint64_t loop_step_millis = 0;
    // What create_window_adapter answers; unset: Unsupported.
    WindowAdapterResult (*create_window_adapter)() = nullptr;

    void set_millis(std::uint64_t millis) { now = Duration::from_millis(millis); }
};

class TestEventLoopProxy {
public:
    explicit TestEventLoopProxy(std::shared_ptr<TestPlatformState> state)
        : state_(std::move(state)) {}
    Result<Ok, EventLoopError> quit_event_loop() {
        ++state_->quit_requests;
        return Ok{};
    }

private:
    std::shared_ptr<TestPlatformState> state_;
};

class TestPlatform {
public:
    explicit TestPlatform(std::shared_ptr<TestPlatformState> state)
        : state_(std::move(state)) {}
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;
    ~TestPlatform() { state_->destroyed = true; }

    WindowAdapterResult create_window_adapter() {
        if (state_->create_window_adapter != nullptr) {
            return state_->create_window_adapter();
        }
        return Err(PlatformError::unsupported());
    }

    Result<Ok, PlatformError> run_event_loop() {
        std::optional<KorvaContext> context = KorvaContext::upgrade(state_->bound_context);
        if (!context) {
            return Err(PlatformError::no_platform());
        }
        for (int pass = 0; pass < state_->loop_passes; ++pass) {
            state_->set_millis(state_->now.as_millis() + state_->loop_step_millis);
            context->update_timers_and_animations();
        }
        return Ok{};
    }

    void bind_context(Weak<KorvaContextInner> context) {
        state_->bound_context = std::move(context);
    }

    std::optional<EventLoopProxy> new_event_loop_proxy() {
        if (!state_->offers_proxy) {
            return std::nullopt;
        }
        ++state_->proxies_made;
        return EventLoopProxy::create<TestEventLoopProxy>(state_);
    }

    Duration duration_since_start() { return state_->now; }

    void debug_log(std::string_view text) { state_->log.emplace_back(text); }

    TestPlatformState& state() const { return *state_; }

private:
    std::shared_ptr<TestPlatformState> state_;
};

// A platform object over fresh state.
inline Platform make_test_platform(const std::shared_ptr<TestPlatformState>& state) {
    return Platform::create<TestPlatform>(state);
}

// A context of its own for one test, with its own clock. Unless a platform is installed, the
// first context a program builds also becomes the global one.
struct TestContext {
    std::shared_ptr<TestPlatformState> state = std::make_shared<TestPlatformState>();
    KorvaContext context = KorvaContext::create(make_test_platform(state));

    // Sets the clock and fires what is due, as one pass of the event loop would.
    bool advance_to(std::uint64_t millis) {
        state->set_millis(millis);
        return TimerList::activate_expired(*context.timers(), millis);
    }
};

// The state of the installed test platform, installing one if no platform is installed yet.
// Returns nullptr if another kind of platform is installed.
inline TestPlatformState* installed_test_platform() {
    if (!global_context()) {
        static_cast<void>(set_platform(make_test_platform(std::make_shared<TestPlatformState>())));
    }
    const Platform& platform = global_context()->platform();
    if (&platform.vtable() != &Platform::vtable_for<TestPlatform>) {
        return nullptr;
    }
    return &static_cast<TestPlatform*>(platform.object())->state();
}

} // namespace korva::test_support
