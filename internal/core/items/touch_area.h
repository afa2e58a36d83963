// TouchArea: the item that turns presses and releases on its rectangle into `clicked` and the
// related callbacks, and reports where the pointer is. It paints nothing.
//
// A press grabs the pointer, so the area receives the release even when the finger has moved
// off it by then; only a release inside the area clicks. A second click within the platform's
// click interval and 10 logical pixels of the first also calls double_clicked, after clicked.
// An area that loses the grab without a release (the pointer left, an ancestor took the
// gesture, the area was disabled) reports a cancel through pointer_event.
#pragma once

#include "core/geometry/lengths.h"
#include "core/input/input_event_result.h"
#include "core/input/mouse_cursor.h"
#include "core/input/mouse_event.h"
#include "core/input/pointer_event.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"

#include <tuple>

namespace korva {

struct TouchArea {
    Property<bool> enabled;
    Property<bool> pressed;
    Property<bool> has_hover;
    Property<LogicalLength> pressed_x;
    Property<LogicalLength> pressed_y;
    Property<LogicalLength> mouse_x;
    Property<LogicalLength> mouse_y;
    Property<MouseCursor> mouse_cursor;
    Callback<> clicked;
    Callback<> double_clicked;
    Callback<> moved;
    Callback<std::tuple<PointerEvent>> pointer_event;
    Callback<std::tuple<PointerScrollEvent>, EventResult> scroll_event;
    CachedRenderingData cached_rendering_data;
    // Whether this area holds the pointer grab.
    bool grabbed = false;

    InputEventFilterResult input_event_filter_before_children(const MouseEvent& event,
                                                              WindowAdapter& window_adapter,
                                                              const ItemRc& self_rc,
                                                              MouseCursor& cursor);
    InputEventResult input_event(const MouseEvent& event, WindowAdapter& window_adapter,
                                 const ItemRc& self_rc, MouseCursor& cursor);

    LogicalRect bounding_rect(WindowAdapter&, const ItemRc&, LogicalRect geometry) const {
        return LogicalRect{geometry.origin, {}};
    }

private:
    void emit_pointer_event(PointerEventKind kind, PointerEventButton button, bool is_touch);
    // Gives the grab up, telling pointer_event; nothing when the area holds none.
    void cancel_grab(bool is_touch);
};

} // namespace korva
