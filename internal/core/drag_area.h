// DragArea: the item from which a drag of its data starts. Its input answers are the defaults:
// no drag is ever started on this device.
#pragma once

#include "core/cached_rendering_data.h"
#include "core/item_vtable.h"
#include "core/property.h"
#include "core/shared_string.h"

namespace korva {

struct DragArea {
    Property<bool> enabled;
    Property<SharedString> mime_type;
    Property<SharedString> data;
    CachedRenderingData cached_rendering_data;
};

} // namespace korva
