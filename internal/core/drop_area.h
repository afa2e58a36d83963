// DropArea: the item on which dragged data can be dropped. Its input answers are the defaults:
// no drag ever reaches it on this device.
#pragma once

#include "core/cached_rendering_data.h"
#include "core/callback.h"
#include "core/item_vtable.h"
#include "core/mouse_event.h"
#include "core/property.h"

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
