#include "core/items/flickable.h"

#include "core/item_tree/item_rc.h"
#include "core/items/detail/flickable_data.h"

#include <algorithm>

namespace korva {
namespace {

// The content position along one axis that shows [low, high] in a viewport of size view,
// preferring low; never beyond [view - content_size, 0].
float revealing_position(float position, float view, float content_size, float low, float high) {
    if (high > view - position) {
        position = view - high;
    }
    if (low < -position) {
        position = -low;
    }
    return std::min(std::max(position, view - content_size), 0.0f);
}

} // namespace

Flickable::Flickable()
    : data(new CheckedCell<FlickableData>()) {}

Flickable::~Flickable() {
    delete data;
}

// The bounds tracker and the gestures are not installed yet: the content stays where it is
// put, and every event passes to the content.
void Flickable::init(const ItemRc&) {}

InputEventFilterResult Flickable::input_event_filter_before_children(const MouseEvent&,
                                                                     WindowAdapter&, const ItemRc&,
                                                                     MouseCursor&) {
    return InputEventFilterResult::ForwardAndIgnore;
}

InputEventResult Flickable::input_event(const MouseEvent&, WindowAdapter&, const ItemRc&,
                                        MouseCursor&) {
    return InputEventResult::EventIgnored;
}

void Flickable::reveal_points(const ItemRc& self_rc, LogicalPoint first, LogicalPoint second) {
    const LogicalSize view = self_rc.geometry().size;
    const float x = revealing_position(content_x.get().get(), view.width, content_width.get().get(),
                                       std::min(first.x, second.x), std::max(first.x, second.x));
    const float y =
        revealing_position(content_y.get().get(), view.height, content_height.get().get(),
                           std::min(first.y, second.y), std::max(first.y, second.y));
    // Setting a position drops its binding, so only a position that moves is set.
    if (x != content_x.get().get()) {
        content_x.set(LogicalLength(x));
    }
    if (y != content_y.get().get()) {
        content_y.set(LogicalLength(y));
    }
}

} // namespace korva
