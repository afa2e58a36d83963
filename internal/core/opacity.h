// Opacity: the item that draws its children with its opacity, 0 (invisible) to 1.
#pragma once

#include "core/cached_rendering_data.h"
#include "core/item_renderer.h"
#include "core/item_vtable.h"
#include "core/lengths.h"
#include "core/property.h"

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
