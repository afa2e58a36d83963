// DropArea: the item on which dragged data can be dropped. Its input answers are the defaults:
// no drag ever reaches it on this device.
#pragma once

#include "core/input/mouse_event.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"

#include <tuple>

namespace korva {

struct DropArea {
    Property<bool> enabled;
    Property<bool> contains_drag;
    Callback<std::tuple<DropEvent>, bool> can_drop;
    Callback<std::tuple<DropEvent>> dropped;
    CachedRenderingData cached_rendering_data;
};

} // namespace korva
