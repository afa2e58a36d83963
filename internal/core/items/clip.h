// Clip: the item that confines its children to its rectangle while its `clip` property is
// true, both when they are drawn and when pointer events reach them. A clip that is also a
// visibility clip hides the keyboard focus from the items inside it while it clips.
#pragma once

#include "core/geometry/lengths.h"
#include "core/input/input_event_result.h"
#include "core/input/mouse_cursor.h"
#include "core/input/mouse_event.h"
#include "core/item_tree/item_vtable.h"
#include "core/items/detail/corner_radii.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct Clip {
    Property<LogicalLength> border_top_left_radius;
    Property<LogicalLength> border_top_right_radius;
    Property<LogicalLength> border_bottom_left_radius;
    Property<LogicalLength> border_bottom_right_radius;
    Property<LogicalLength> border_width;
    CachedRenderingData cached_rendering_data;
    Property<bool> clip;
    Property<bool> is_visibility_clip;

    LogicalBorderRadius logical_border_radius() const { return detail::corner_radii(*this); }

    // While clipping, an event outside the item is taken here, so that no child sees it.
    InputEventFilterResult input_event_filter_before_children(const MouseEvent& event,
                                                              WindowAdapter& window_adapter,
                                                              const ItemRc& self_rc,
                                                              MouseCursor& cursor);

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        return renderer.vtable()->visit_clip(renderer, *this, self_rc, size);
    }

    bool clips_children() const { return clip.get(); }
};

} // namespace korva
