#include "core/items/touch_area.h"

namespace korva {

// Presses, releases and moves are not handled yet: the area lets every event pass to the
// items below it.
InputEventFilterResult TouchArea::input_event_filter_before_children(const MouseEvent&,
                                                                     WindowAdapter&, const ItemRc&,
                                                                     MouseCursor&) {
    return InputEventFilterResult::ForwardAndIgnore;
}

InputEventResult TouchArea::input_event(const MouseEvent&, WindowAdapter&, const ItemRc&,
                                        MouseCursor&) {
    return InputEventResult::EventIgnored;
}

} // namespace korva
