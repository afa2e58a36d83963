/*
 * Keeps the first context built, and the platform's event loop proxy, in process-wide pointers
 * that the free functions look up. set_platform stores the proxy, then builds a context that
 * adopts the pending timers, and runs one pass at once. With a context, a pass takes its time from
 * the platform; without one, the clock stands at 0 and the pending list is used. Once a global
 * context exists, set_platform fails before it changes anything.
 */
#include "core/platform/korva_context.h"

#include "core/animations/animation_driver.h"
#include "core/base/log.h"
#include "core/base/shared_string.h"
#include "core/properties/change_tracker.h"

#include <utility>

namespace korva {

namespace {

// Created when the first context is built and never destroyed: the context lives until the
// program ends, and timers may still reach it while static destructors run.
KorvaContext* GLOBAL_CONTEXT = nullptr;
EventLoopProxy* EVENTLOOP_PROXY = nullptr;

void update_animation_driver(Instant now) {
    animation_driver().update_animations(now);
}

constinit AnimationUpdate animation_update = &update_animation_driver;

void advance_animations(Instant now) {
    if (animation_update != nullptr) {
        animation_update(now);
    }
}

} // namespace

KorvaContext KorvaContext::create(Platform platform) {
    KorvaContext context(Rc<KorvaContextInner>::make(std::move(platform), take_pending_timers()));
    // The list gets only a weak reference: the context owns the list, and a strong one back would
    // keep both alive for ever. Until this is set, the list's clock reads 0.
    set_owning_context(context.timers(), context.downgrade());
    if (GLOBAL_CONTEXT == nullptr) {
        GLOBAL_CONTEXT = new KorvaContext(context);
        set_log_sink(&log_message);
    }
    // Comes after the global pointer is set, so global_context() already answers while the
    // platform handles this call.
    context.platform().bind_context(context.downgrade());
    return context;
}

std::optional<KorvaContext> KorvaContext::upgrade(const Weak<KorvaContextInner>& weak) {
    if (std::optional<Rc<KorvaContextInner>> inner = weak.upgrade()) {
        return KorvaContext(std::move(*inner));
    }
    return std::nullopt;
}

void KorvaContext::update_timers_and_animations() const {
    // Read once, so that animations advance to the same time that decides which timers are due.
    const Instant now = platform().duration_since_start().as_millis();
    advance_animations(now);
    TimerList::activate_expired(*timers(), now);
    run_change_handlers();
}

void KorvaContext::update_animations() const {
    advance_animations(platform().duration_since_start().as_millis());
}

void KorvaContext::release_keepalive() const {
    std::int32_t remaining = 0;
    {
        // The borrow ends with this block, before the platform is called, so that call may use
        // window_count() again. A count of 2 drops to 1 and returns; 1 drops to 0 and asks the
        // loop to quit.
        auto count = window_count().borrow_mut();
        remaining = --*count;
    }
    if (remaining > 0) {
        return;
    }
    if (std::optional<EventLoopProxy> proxy = platform().new_event_loop_proxy()) {
        // A loop that has already ended has nothing left to quit.
        static_cast<void>(proxy->quit_event_loop());
    }
}

void KorvaContext::dispatch_log_message(std::string_view text) const {
    auto handler = inner_->log_handler.borrow();
    if (*handler) {
        (**handler)(text);
        return;
    }
    platform().debug_log(text);
}

void KorvaContext::set_log_handler(std::optional<LogHandler> handler) const {
    // Declared outside the block so that the old handler is destroyed after the borrow ends, in
    // case its destruction logs or sets a handler.
    std::optional<LogHandler> previous;
    {
        auto slot = inner_->log_handler.borrow_mut();
        previous = std::exchange(*slot, std::move(handler));
    }
}

std::optional<KorvaContext> global_context() {
    if (GLOBAL_CONTEXT == nullptr) {
        return std::nullopt;
    }
    return *GLOBAL_CONTEXT;
}

ColorScheme context_color_scheme() {
    const std::optional<KorvaContext> context = global_context();
    return context ? context->color_scheme() : ColorScheme::Unknown;
}

const EventLoopProxy* event_loop_proxy() {
    return EVENTLOOP_PROXY;
}

Result<Ok, SetPlatformError> set_platform(Platform platform) {
    if (GLOBAL_CONTEXT != nullptr) {
        return Err(SetPlatformError::AlreadySet);
    }
    if (std::optional<EventLoopProxy> proxy = platform.new_event_loop_proxy()) {
        if (EVENTLOOP_PROXY != nullptr) {
            return Err(SetPlatformError::AlreadySet);
        }
        EVENTLOOP_PROXY = new EventLoopProxy(std::move(*proxy));
    }
    KorvaContext::create(std::move(platform));
    // Timers started before installation are looked at at once.
    update_timers_and_animations();
    return Ok{};
}

void update_timers_and_animations() {
    if (std::optional<KorvaContext> context = global_context()) {
        context->update_timers_and_animations();
        return;
    }
    // Timers armed without a context have their interval as deadline, since their clock reads 0. A
    // timer with interval 0 fires here, while one of 16 ms waits.
    advance_animations(0);
    maybe_activate_timers(0);
    run_change_handlers();
}

Result<Ok, EventLoopError> quit_event_loop() {
    if (EVENTLOOP_PROXY == nullptr) {
        return Err(EventLoopError::NoEventLoopProvider);
    }
    return EVENTLOOP_PROXY->quit_event_loop();
}

void log_message(std::string_view text) {
    if (std::optional<KorvaContext> context = global_context()) {
        context->dispatch_log_message(text);
    }
}

AnimationUpdate set_animation_update(AnimationUpdate update) {
    return std::exchange(animation_update, update);
}

// Numbers shown by generated code use the context's separator; before a platform is installed
// there is no context and the point stays.
char32_t context_decimal_separator() {
    if (std::optional<KorvaContext> context = global_context()) {
        // Where char is signed, a direct conversion would sign-extend: byte 0xB7 would become
        // 0xFFFFFFB7 instead of 0xB7.
        return static_cast<unsigned char>(context->decimal_separator());
    }
    return U'.';
}

} // namespace korva
