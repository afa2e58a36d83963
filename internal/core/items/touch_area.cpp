/*
 * Handles a pointer event in two stages: input_event_filter_before_children refreshes hover,
 * position and cursor, and input_event then updates the press state and calls the callbacks. Both
 * rely on grabbed, which a press sets and a release, an exit or the filter finding the area
 * disabled clears; cancel_grab turns the last two into a Cancel. Pointer and scroll events carry
 * the modifiers held when they are emitted.
 */
#include "core/items/touch_area.h"

#include "core/item_tree/item_rc.h"
#include "core/platform/korva_context.h"

namespace korva {
namespace {

// The modifier keys held, as the windows' key handling last saw them.
KeyboardModifiers current_modifiers() {
    if (std::optional<KorvaContext> context = global_context()) {
        return *context->inner().keyboard_modifiers.borrow();
    }
    return {};
}

} // namespace

void TouchArea::emit_pointer_event(PointerEventKind kind, PointerEventButton button,
                                   bool is_touch) {
    pointer_event.call({PointerEvent{button, kind, current_modifiers(), is_touch}});
}

void TouchArea::cancel_grab(bool is_touch) {
    if (!grabbed) {
        return;
    }
    // Cleared before the callback runs, so a handler that leads back here finds no grab and no
    // second Cancel is sent.
    grabbed = false;
    emit_pointer_event(PointerEventKind::Cancel, PointerEventButton::Other, is_touch);
}

InputEventFilterResult TouchArea::input_event_filter_before_children(const MouseEvent& event,
                                                                     WindowAdapter&, const ItemRc&,
                                                                     MouseCursor& cursor) {
    // Disabling is noticed here, on the next event to arrive, not at the moment enabled changes.
    if (!enabled.get()) {
        has_hover.set(false);
        if (grabbed) {
            pressed.set(false);
            cancel_grab(event.is_touch());
        }
        return InputEventFilterResult::ForwardAndIgnore;
    }
    if (event.kind() == MouseEventKind::DragMove || event.kind() == MouseEventKind::Drop) {
        return InputEventFilterResult::ForwardAndIgnore;
    }
    if (const std::optional<LogicalPoint> position = event.position()) {
        mouse_x.set(LogicalLength(position->x));
        mouse_y.set(LogicalLength(position->y));
    }
    // On Exit the flag is left alone; input_event clears it.
    if (event.kind() != MouseEventKind::Exit) {
        has_hover.set(true);
        cursor = mouse_cursor.get();
    }
    return InputEventFilterResult::ForwardAndInterceptGrab;
}

InputEventResult TouchArea::input_event(const MouseEvent& event, WindowAdapter&,
                                        const ItemRc& self_rc, MouseCursor&) {
    // Done ahead of the enabled check, so a disabled area does not stay hovered.
    if (event.kind() == MouseEventKind::Exit) {
        has_hover.set(false);
    }
    if (!enabled.get()) {
        return InputEventResult::EventIgnored;
    }
    switch (event.kind()) {
    case MouseEventKind::Pressed: {
        // Any button takes the grab, but only the left one sets pressed and the pressed position.
        grabbed = true;
        if (event.button() == PointerEventButton::Left) {
            const LogicalPoint position = *event.position();
            pressed_x.set(LogicalLength(position.x));
            pressed_y.set(LogicalLength(position.y));
            pressed.set(true);
        }
        emit_pointer_event(PointerEventKind::Down, event.button(), event.is_touch());
        return InputEventResult::GrabMouse;
    }
    case MouseEventKind::Released: {
        if (event.button() == PointerEventButton::Left) {
            // The position is relative to the item, so the rectangle starts at the origin and only
            // the item's size matters.
            const bool inside =
                LogicalRect::from_size(self_rc.geometry().size).contains(*event.position());
            if (inside && pressed.get()) {
                clicked.call({});
                // Counts 1, 3, 5 call double_clicked as well: four quick clicks, counted 0 to 3,
                // give four clicked and two double_clicked.
                if (event.click_count() % 2 == 1) {
                    double_clicked.call({});
                }
            }
            // Reset after the click callbacks, so their handlers still see pressed as true, while
            // the Up handler below sees false.
            grabbed = false;
            pressed.set(false);
        } else {
            grabbed = false;
        }
        emit_pointer_event(PointerEventKind::Up, event.button(), event.is_touch());
        return InputEventResult::EventAccepted;
    }
    case MouseEventKind::Moved:
        // Sent for plain hovering too; moved is kept for movement under a grab.
        emit_pointer_event(PointerEventKind::Move, PointerEventButton::Other, event.is_touch());
        if (grabbed) {
            moved.call({});
            return InputEventResult::GrabMouse;
        }
        return InputEventResult::EventAccepted;
    case MouseEventKind::Wheel: {
        const KeyboardModifiers modifiers = current_modifiers();
        const EventResult handled =
            scroll_event.call({PointerScrollEvent{event.delta_x(), event.delta_y(), modifiers}});
        // A held grab outlasts the wheel event whatever scroll_event answered.
        if (grabbed) {
            return InputEventResult::GrabMouse;
        }
        if (handled == EventResult::Accept) {
            return InputEventResult::EventAccepted;
        }
        // The wheel was not used here, so hover is dropped until the filter sees another pointer
        // event.
        has_hover.set(false);
        return InputEventResult::EventIgnored;
    }
    case MouseEventKind::Exit:
        pressed.set(false);
        cancel_grab(event.is_touch());
        return InputEventResult::EventAccepted;
    case MouseEventKind::DragMove:
    case MouseEventKind::Drop:
    case MouseEventKind::PinchGesture:
    case MouseEventKind::RotationGesture:
        return InputEventResult::EventIgnored;
    }
    return InputEventResult::EventIgnored;
}

} // namespace korva
