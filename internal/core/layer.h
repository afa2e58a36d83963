// Layer: the item whose children a renderer may draw once into a cached image and reuse.
#pragma once

#include "core/cached_rendering_data.h"
#include "core/item_renderer.h"
#include "core/item_vtable.h"
#include "core/lengths.h"
#include "core/property.h"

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
