// Rectangle: a filled rectangle without border.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct Rectangle {
    Property<Brush> background;
    CachedRenderingData cached_rendering_data;

    // The rectangle stores no size of its own, so the caller passes the one to paint.
    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_rectangle(renderer, RenderRectangleRef::of(*this), self_rc, size);
        // Tells the caller to go on to the children, which come after the background and so end up
        // on top of it.
        return RenderingResult::ContinueRenderingChildren;
    }
};

} // namespace korva
