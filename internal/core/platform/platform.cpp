/*
 * Supplies the answers a platform's table gives for operations its type leaves out: an error, an
 * empty value, a fixed duration or no action at all, with only the request to keep the loop
 * running reaching shared state, the global context's window count.
 */
#include "core/platform/platform.h"

#include "core/platform/korva_context.h"

namespace korva {

namespace detail {

Result<Ok, PlatformError> default_process_events(void*, Duration) {
    return Err(PlatformError::no_event_loop_provider());
}

void default_bind_context(void*, Weak<KorvaContextInner>) {}

void default_set_event_loop_quit_on_last_window_closed(void*, bool quit_on_last_window_closed) {
    KORVA_ASSERT(!quit_on_last_window_closed);
    // One reference that is never released: hiding the last window does not end the loop.
    if (std::optional<KorvaContext> context = global_context()) {
        // With one window shown the count goes from 1 to 2, so hiding that window leaves 1.
        ++*context->window_count().borrow_mut();
    }
}

std::optional<EventLoopProxy> default_new_event_loop_proxy(void*) {
    return std::nullopt;
}

Duration default_click_interval(void*) {
    return Duration::from_millis(500);
}

Duration default_cursor_flash_cycle(void*) {
    return Duration{1, 0};
}

void default_set_clipboard_text(void*, std::string_view, Clipboard) {}

std::optional<SharedString> default_clipboard_text(void*, Clipboard) {
    return std::nullopt;
}

Result<Ok, PlatformError> default_open_url(void*, std::string_view) {
    return Err(PlatformError::unsupported());
}

} // namespace detail

} // namespace korva
