// The window's part of pointer input: the item holding the grab sees an event first, then the
// top-most open popup that contains it (a menu level lets it through to what lies below), else
// the component; the top popup closes by its close policy afterwards.
#include "core/window/mouse_input.h"
#include "core/window/window_inner.h"

namespace korva {
namespace {

// Whether the position lies on the popup's root item where it is placed in the window; an event
// without a position counts as inside, a popup in a window of its own contains no position of
// this one.
bool popup_contains(const PopupWindow& popup, std::optional<LogicalPoint> position) {
    if (!position) {
        return true;
    }
    const LogicalPoint* at = popup.embedded_at();
    if (at == nullptr) {
        return false;
    }
    const LogicalSize size = ItemRc::new_root(popup.component).geometry().size;
    return LogicalRect{*at, size}.contains(*position);
}

} // namespace

MouseInputState WindowInner::take_mouse_input_state() {
    return std::exchange(*mouse_input_state_.borrow_mut(), MouseInputState{});
}

void WindowInner::set_mouse_input_state(MouseInputState state) {
    MouseInputState previous = std::exchange(*mouse_input_state_.borrow_mut(), std::move(state));
}

std::optional<std::uint32_t> WindowInner::popup_closed_by(const MouseEvent& event) const {
    auto popups = active_popups_.borrow();
    if (popups->empty()) {
        return std::nullopt;
    }
    const PopupWindow& top = popups->back();
    const bool inside = popup_contains(top, event.position());
    const bool press_outside = event.kind() == MouseEventKind::Pressed && !inside;
    bool closes = false;
    switch (top.close_policy) {
    case PopupClosePolicy::CloseOnClick:
        closes = press_outside ||
                 (event.kind() == MouseEventKind::Released && inside && popup_open_at_press_);
        break;
    case PopupClosePolicy::CloseOnClickOutside:
        closes = press_outside;
        break;
    case PopupClosePolicy::NoAutoClose:
        break;
    }
    return closes ? std::optional<std::uint32_t>(top.popup_id) : std::nullopt;
}

MouseInputState WindowInner::dispatch_to_tree(const MouseEvent& event, WindowAdapter& adapter,
                                              MouseInputState state,
                                              std::optional<std::uint32_t>& closing) {
    std::optional<ItemTreeRc> tree;
    LogicalPoint offset;
    bool blocked = false;
    {
        auto popups = active_popups_.borrow();
        for (auto popup = popups->rbegin(); popup != popups->rend(); ++popup) {
            if (popup->embedded_at() != nullptr && popup_contains(*popup, event.position())) {
                tree = popup->component;
                offset = *popup->embedded_at();
                break;
            }
            if (popup->kind != PopupKind::MenuLevel) {
                blocked = true;
                break;
            }
            // Closing this level closes the levels above it too.
            if (closing) {
                closing = popup->popup_id;
            }
        }
    }
    if (blocked) {
        // Outside a popup that is not a menu nothing below it is reached.
        MouseInputState reset;
        send_exit_events(state, reset, std::nullopt, adapter);
        return reset;
    }
    if (!tree) {
        tree = component();
    }
    return korva::process_mouse_input(*tree, event, offset, adapter, std::move(state));
}

bool WindowInner::process_mouse_input(const MouseEvent& input) {
    // Input sees the animated values as they are now.
    context().update_animations();
    if (!try_component()) {
        return false;
    }
    ensure_tree_instantiated();
    take_focus_if_hidden();
    const MouseEvent event = click_state_.check_repeat(input, context());
    const Rc<WindowAdapter> adapter = window_adapter();

    MouseInputState state = take_mouse_input_state();
    // The press held back comes before its release.
    if (event.kind() == MouseEventKind::Released && state.delayed) {
        state = korva::process_delayed_event(*adapter, std::move(state));
    }
    if (event.kind() == MouseEventKind::Pressed) {
        popup_open_at_press_ = !active_popups_.borrow()->empty();
    }
    std::optional<std::uint32_t> closing = popup_closed_by(event);

    const std::optional<MouseEvent> remaining = handle_mouse_grab(event, *adapter, state);
    // The grabber took the event unless it is handed on unchanged.
    bool handled = !remaining || *remaining != event;
    if (remaining) {
        state = dispatch_to_tree(*remaining, *adapter, std::move(state), closing);
        handled = handled || !state.item_stack.empty();
    }

    set_mouse_input_state(std::move(state));
    if (closing) {
        close_popup(*closing);
    }
    ensure_tree_instantiated();
    return handled;
}

void WindowInner::process_delayed_event() {
    // The timer fires from the loop's timer processing, where another timer may just have
    // moved a repeater's rows: its instances learn their new rows when the tree settles, and
    // the walk to the item below the finger steps between instances by their rows (a stale
    // row can name an instance as its own neighbour, and the walk would never end).
    ensure_tree_instantiated();
    const Rc<WindowAdapter> adapter = window_adapter();
    set_mouse_input_state(korva::process_delayed_event(*adapter, take_mouse_input_state()));
}

} // namespace korva
