/*
 * Turns each platform event into a call on the window's WindowInner and reports whether it was
 * handled. Pointer and key events are converted to MouseEvent and KeyEvent and go through the
 * input path; the others act on the window directly. The visitor can only answer with a bool, so a
 * failed resize or hide is parked in a local variable and returned afterwards. An observer
 * registered in the context is told last, once the answer is known.
 */
#include "core/window/window.h"

#include "core/item_tree/item_rc.h"
#include "core/items/item_visibility.h"
#include "core/platform/korva_context.h"
#include "core/platform/renderer.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace korva {
namespace {

// Joins the call operators of several lambdas in one object, so that std::visit picks the one for
// the active alternative. There is no catch-all, so an alternative without a lambda does not
// compile.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

KeyEvent key_event(const SharedString& text, KeyEventType type, bool repeat) {
    KeyEvent event;
    event.text = text;
    event.event_type = type;
    event.repeat = repeat;
    return event;
}

// The events are passed on as they are, so data such as key modifiers, which the plain
// alternatives lack, is kept.
bool process_internal(WindowInner& window, const InternalWindowEvent& internal) {
    return std::visit(
        Overloaded{
            [&](const MouseEvent& event) { return window.process_mouse_input(event); },
            [&](const KeyEvent& event) { return window.process_key_input(event); },
        },
        internal.event);
}

// Hands the observer the event and the answer; the observer is taken out while it runs.
void tell_observer(const KorvaContext& context, WindowInner& window, const WindowEvent& event,
                   bool handled) {
    // With the slot empty, an event the observer dispatches itself is not reported back to it, and
    // no borrow is open while it runs.
    std::optional<WindowEventObserver> observer =
        std::exchange(*context.inner().event_observer.borrow_mut(), std::nullopt);
    if (!observer) {
        return;
    }
    (*observer)(window.window_adapter(), event, handled);
    // The observer goes back only into an empty slot; one that was installed during the call
    // stays.
    auto slot = context.inner().event_observer.borrow_mut();
    if (!*slot) {
        *slot = std::move(observer);
    }
}

} // namespace

Result<bool, PlatformError> Window::dispatch_event_with_result(const WindowEvent& event) {
    WindowInner& window = inner_;
    // Read before the event is acted on: an observer installed by a handler of this event does not
    // hear about it.
    const bool observed = window.context().inner().event_observer.borrow()->has_value();
    std::optional<PlatformError> error;
    const bool handled = std::visit(
        Overloaded{
            [&](const WindowEvent::PointerPressed& e) {
                // The click count of 0 is provisional; process_mouse_input has check_repeat fill
                // in the real one.
                return window.process_mouse_input(
                    MouseEvent::pressed(e.position.to_point(), e.button, 0, false));
            },
            [&](const WindowEvent::PointerReleased& e) {
                return window.process_mouse_input(
                    MouseEvent::released(e.position.to_point(), e.button, 0, false));
            },
            [&](const WindowEvent::PointerMoved& e) {
                return window.process_mouse_input(MouseEvent::moved(e.position.to_point(), false));
            },
            [&](const WindowEvent::PointerScrolled& e) {
                return window.process_mouse_input(
                    MouseEvent::wheel(e.position.to_point(), e.delta_x, e.delta_y));
            },
            [&](const WindowEvent::PointerExited&) {
                return window.process_mouse_input(MouseEvent::exit());
            },
            [&](const WindowEvent::KeyPressed& e) {
                return window.process_key_input(key_event(e.text, KeyEventType::KeyPressed, false));
            },
            [&](const WindowEvent::KeyPressRepeated& e) {
                return window.process_key_input(key_event(e.text, KeyEventType::KeyPressed, true));
            },
            [&](const WindowEvent::KeyReleased& e) {
                return window.process_key_input(
                    key_event(e.text, KeyEventType::KeyReleased, false));
            },
            [&](const WindowEvent::ScaleFactorChanged& e) {
                window.set_scale_factor(e.scale_factor);
                return true;
            },
            [&](const WindowEvent::Resized& e) {
                window.set_window_item_geometry(e.size);
                // The window item takes the logical size, the renderer the physical one: 800 by
                // 600 at a scale factor of 1.5 gives 1200 by 900.
                const PhysicalSize size =
                    PhysicalSize::from_logical(e.size, ScaleFactor(window.scale_factor()));
                const RendererRef renderer = window.window_adapter()->renderer();
                if (Result<Ok, PlatformError> resized = renderer.vtable()->resize(renderer, size);
                    resized.is_err()) {
                    error = resized.error();
                    return false;
                }
                // A smaller window may have pushed the focus item out of view.
                if (std::optional<ItemRc> focused = window.focus_item()) {
                    try_scroll_into_visible(*focused);
                }
                return true;
            },
            [&](const WindowEvent::CloseRequested&) {
                // A refusal to close still counts as handled, since the callback has decided.
                if (window.close_requested().call({}) == CloseRequestResponse::KeepWindowShown) {
                    return true;
                }
                if (Result<Ok, PlatformError> hidden = window.hide(); hidden.is_err()) {
                    error = hidden.error();
                    return false;
                }
                return true;
            },
            [&](const WindowEvent::WindowActiveChanged& e) {
                window.set_active(e.active);
                return true;
            },
            [&](const WindowEvent::Internal& e) { return process_internal(window, *e.event); },
        },
        event.value);
    // An error returns here, so the observer is not told about an event that failed.
    if (error) {
        return Err(std::move(*error));
    }
    if (observed) {
        tell_observer(window.context(), window, event, handled);
    }
    return handled;
}

void Window::dispatch_event(const WindowEvent& event) {
    static_cast<void>(dispatch_event_with_result(event).unwrap());
}

} // namespace korva
