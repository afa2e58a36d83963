// DragArea: the item from which a drag of its data starts. Its input answers are the defaults:
// no drag is ever started on this device.
#pragma once

#include "core/base/shared_string.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"

namespace korva {

struct DragArea {
    Property<bool> enabled;
    Property<SharedString> mime_type;
    Property<SharedString> data;
    CachedRenderingData cached_rendering_data;
};

} // namespace korva
