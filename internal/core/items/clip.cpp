/*
 * Tests a pointer event against the clip's rectangle before the children see it, and takes it away
 * from them when it lies outside.
 */
#include "core/items/clip.h"

#include "core/item_tree/item_rc.h"

namespace korva {

InputEventFilterResult Clip::input_event_filter_before_children(const MouseEvent& event,
                                                                WindowAdapter&,
                                                                const ItemRc& self_rc,
                                                                MouseCursor&) {
    const std::optional<LogicalPoint> position = event.position();
    // Without a position there is nothing to test against the rectangle, so such an event passes
    // on even while the item clips.
    if (!position || !clip.get()) {
        return InputEventFilterResult::ForwardAndIgnore;
    }
    // The right and bottom edges still count as inside.
    const LogicalSize size = self_rc.geometry().size;
    if (position->x < 0 || position->y < 0 || position->x > size.width ||
        position->y > size.height) {
        return InputEventFilterResult::Intercept;
    }
    return InputEventFilterResult::ForwardAndIgnore;
}

} // namespace korva
