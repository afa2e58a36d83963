// MouseEvent: a pointer event as items see it, its position already relative to the item that
// receives it. The device produces presses, moves, releases and exits from its touch
// controller; wheel, drag-and-drop and gesture events exist so that items can answer them.
#pragma once

#include "core/base/shared_string.h"
#include "core/geometry/lengths.h"

#include <cstdint>
#include <optional>

namespace korva {

enum class PointerEventButton : std::uint8_t {
    Other = 0,
    Left = 1, // the primary button; the only one the device produces
    Right = 2,
    Middle = 3,
    Back = 4,
    Forward = 5,
};

// What a drag carries, and where it is.
struct DropEvent {
    SharedString mime_type;
    SharedString data;
    LogicalPoint position;

    friend bool operator==(const DropEvent&, const DropEvent&) = default;
};

enum class MouseEventKind : std::uint8_t {
    Pressed = 0,
    Released = 1,
    Moved = 2,
    Wheel = 3,
    DragMove = 4,
    Drop = 5,
    PinchGesture = 6,
    RotationGesture = 7,
    Exit = 8,
};

class MouseEvent {
public:
    static MouseEvent pressed(LogicalPoint position, PointerEventButton button,
                              std::uint8_t click_count, bool is_touch) {
        return MouseEvent(MouseEventKind::Pressed, position, button, click_count, is_touch);
    }
    static MouseEvent released(LogicalPoint position, PointerEventButton button,
                               std::uint8_t click_count, bool is_touch) {
        return MouseEvent(MouseEventKind::Released, position, button, click_count, is_touch);
    }
    static MouseEvent moved(LogicalPoint position, bool is_touch) {
        return MouseEvent(MouseEventKind::Moved, position, PointerEventButton::Other, 0, is_touch);
    }
    static MouseEvent wheel(LogicalPoint position, float delta_x, float delta_y) {
        MouseEvent event(MouseEventKind::Wheel, position, PointerEventButton::Other, 0, false);
        event.delta_x_ = delta_x;
        event.delta_y_ = delta_y;
        return event;
    }
    static MouseEvent drag_move(DropEvent drop) {
        return with_drop(MouseEventKind::DragMove, drop);
    }
    static MouseEvent drop(DropEvent drop) { return with_drop(MouseEventKind::Drop, drop); }
    // The gestures carry one value each: the scale change of a pinch, the angle (degrees) of a
    // rotation.
    static MouseEvent pinch_gesture(LogicalPoint position, float delta) {
        MouseEvent event(MouseEventKind::PinchGesture, position, PointerEventButton::Other, 0,
                         true);
        event.delta_x_ = delta;
        return event;
    }
    static MouseEvent rotation_gesture(LogicalPoint position, float delta) {
        MouseEvent event(MouseEventKind::RotationGesture, position, PointerEventButton::Other, 0,
                         true);
        event.delta_x_ = delta;
        return event;
    }
    static MouseEvent exit() {
        return MouseEvent(MouseEventKind::Exit, {}, PointerEventButton::Other, 0, false);
    }

    MouseEventKind kind() const { return kind_; }

    // Every kind but the exit has a position; drag events keep theirs in the drop event.
    std::optional<LogicalPoint> position() const {
        switch (kind_) {
        case MouseEventKind::Pressed:
        case MouseEventKind::Released:
        case MouseEventKind::Moved:
        case MouseEventKind::Wheel:
        case MouseEventKind::PinchGesture:
        case MouseEventKind::RotationGesture:
            return position_;
        case MouseEventKind::DragMove:
        case MouseEventKind::Drop:
            return drop_.position;
        case MouseEventKind::Exit:
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Moves the position, if there is one, by delta: how an event is made relative to an item.
    void translate(LogicalVector delta) {
        position_ += delta;
        drop_.position += delta;
    }

    PointerEventButton button() const { return button_; }
    std::uint8_t click_count() const { return click_count_; }
    void set_click_count(std::uint8_t count) { click_count_ = count; }
    // Set for events synthesized from touch input.
    bool is_touch() const { return is_touch_; }
    float delta_x() const { return delta_x_; }
    float delta_y() const { return delta_y_; }
    const DropEvent& drop_event() const { return drop_; }

    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;

private:
    MouseEvent(MouseEventKind kind, LogicalPoint position, PointerEventButton button,
               std::uint8_t click_count, bool is_touch)
        : kind_(kind)
        , button_(button)
        , click_count_(click_count)
        , is_touch_(is_touch)
        , position_(position) {}

    static MouseEvent with_drop(MouseEventKind kind, DropEvent drop) {
        MouseEvent event(kind, {}, PointerEventButton::Other, 0, false);
        event.drop_ = std::move(drop);
        return event;
    }

    MouseEventKind kind_;
    PointerEventButton button_;
    std::uint8_t click_count_;
    bool is_touch_;
    LogicalPoint position_;
    float delta_x_ = 0;
    float delta_y_ = 0;
    DropEvent drop_;
};

} // namespace korva
