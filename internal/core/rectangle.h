// Rectangle: a filled rectangle without border.
#pragma once

#include "core/brush.h"
#include "core/cached_rendering_data.h"
#include "core/item_renderer.h"
#include "core/item_vtable.h"
#include "core/lengths.h"
#include "core/property.h"

namespace korva {

struct Rectangle {
    Property<Brush> background;
    CachedRenderingData cached_rendering_data;

    // The item is passed as a RenderRectangleRef, so the renderer reads background through the
    // accessor table while it draws; the size comes from the caller because the struct stores
    // none.
    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_rectangle(renderer, RenderRectangleRef::of(*this), self_rc, size);
        return RenderingResult::ContinueRenderingChildren;
    }
};

} // namespace korva
