// Flickable: the item that shows a window onto larger content and scrolls it by dragging. Its
// children are the content, placed at (content_x, content_y), which is 0 or negative, and
// clipped to the flickable's rectangle. The gesture state lives in a heap record beside the
// item, created and destroyed with it.
#pragma once

#include "core/base/checked_cell.h"
#include "core/geometry/lengths.h"
#include "core/input/input_event_result.h"
#include "core/input/mouse_cursor.h"
#include "core/input/mouse_event.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct FlickableData;

struct Flickable {
    Flickable();
    ~Flickable();
    Flickable(const Flickable&) = delete;
    Flickable& operator=(const Flickable&) = delete;

    Property<LogicalLength> content_x;
    Property<LogicalLength> content_y;
    Property<LogicalLength> content_width;
    Property<LogicalLength> content_height;
    Property<bool> interactive;
    Property<bool> mouse_drag_pan_enabled;
    Callback<> flicked;
    CheckedCell<FlickableData>* data;
    CachedRenderingData cached_rendering_data;

    void init(const ItemRc& self_rc);

    InputEventFilterResult input_event_filter_before_children(const MouseEvent& event,
                                                              WindowAdapter& window_adapter,
                                                              const ItemRc& self_rc,
                                                              MouseCursor& cursor);
    InputEventResult input_event(const MouseEvent& event, WindowAdapter& window_adapter,
                                 const ItemRc& self_rc, MouseCursor& cursor);

    // Children outside the flickable's rectangle are not drawn.
    RenderingResult render(ItemRendererRef renderer, const ItemRc&, LogicalSize size) const {
        renderer.vtable()->combine_clip(renderer, LogicalRect::from_size(size),
                                        LogicalBorderRadius{}, LogicalLength{});
        return RenderingResult::ContinueRenderingChildren;
    }

    bool clips_children() const { return true; }

    // Scrolls as little as needed for the rectangle spanned by the two points, in content
    // coordinates, to be shown (its top-left corner when it does not fit), without scrolling
    // past the content's edges.
    void reveal_points(const ItemRc& self_rc, LogicalPoint first, LogicalPoint second);
};

} // namespace korva
