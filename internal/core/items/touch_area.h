// TouchArea: the item that turns presses and releases on its rectangle into `clicked` and the
// related callbacks, and reports where the pointer is. It paints nothing.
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
};

} // namespace korva
