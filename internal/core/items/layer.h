// Layer: the item whose children a renderer may draw once into a cached image and reuse.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct Layer {
    Property<bool> cache_rendering_hint;
    CachedRenderingData cached_rendering_data;

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        return renderer.vtable()->visit_layer(renderer, *this, self_rc, size);
    }
};

} // namespace korva
