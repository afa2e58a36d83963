// Opacity: the item that draws its children with its opacity, 0 (invisible) to 1.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct Opacity {
    Property<float> opacity;
    CachedRenderingData cached_rendering_data;

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        return renderer.vtable()->visit_opacity(renderer, *this, self_rc, size);
    }
};

} // namespace korva
