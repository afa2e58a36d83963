// The rectangles with a border and rounded corners: BasicBorderRectangle, with one radius for
// all four corners, and BorderRectangle, with one radius per corner. The renderer draws both
// the same way, reading the four radii through logical_border_radius.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/item_tree/item_vtable.h"
#include "core/items/detail/corner_radii.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct BasicBorderRectangle {
    Property<Brush> background;
    Property<LogicalLength> border_width;
    Property<LogicalLength> border_radius;
    Property<Brush> border_color;
    CachedRenderingData cached_rendering_data;

    LogicalBorderRadius logical_border_radius() const {
        return LogicalBorderRadius::from_length(border_radius.get());
    }

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_border_rectangle(renderer, RenderBorderRectangleRef::of(*this),
                                                 self_rc, size);
        return RenderingResult::ContinueRenderingChildren;
    }
};

struct BorderRectangle {
    Property<Brush> background;
    Property<LogicalLength> border_width;
    // Not read by the item: generated code binds the corners to it where the design says so.
    Property<LogicalLength> border_radius;
    Property<LogicalLength> border_top_left_radius;
    Property<LogicalLength> border_top_right_radius;
    Property<LogicalLength> border_bottom_left_radius;
    Property<LogicalLength> border_bottom_right_radius;
    Property<Brush> border_color;
    CachedRenderingData cached_rendering_data;

    LogicalBorderRadius logical_border_radius() const { return detail::corner_radii(*this); }

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_border_rectangle(renderer, RenderBorderRectangleRef::of(*this),
                                                 self_rc, size);
        return RenderingResult::ContinueRenderingChildren;
    }
};

} // namespace korva
