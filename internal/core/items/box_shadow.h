// BoxShadow: a blurred, offset shadow of a rounded rectangle, drawn below the item's children.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct BoxShadow {
    Property<LogicalLength> border_radius;
    Property<LogicalLength> offset_x;
    Property<LogicalLength> offset_y;
    Property<Color> color;
    Property<LogicalLength> blur;
    CachedRenderingData cached_rendering_data;

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_box_shadow(renderer, *this, self_rc, size);
        return RenderingResult::ContinueRenderingChildren;
    }
};

} // namespace korva
