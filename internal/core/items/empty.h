// Empty: the item that groups children and paints nothing. Its bounding rectangle has no area,
// so the partial renderer never marks area for it.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_vtable.h"
#include "core/rendering/cached_rendering_data.h"

namespace korva {

struct Empty {
    CachedRenderingData cached_rendering_data;

    LogicalRect bounding_rect(WindowAdapter&, const ItemRc&, LogicalRect geometry) const {
        return LogicalRect{geometry.origin, {}};
    }
};

} // namespace korva
