// SystemTrayIcon: an icon in the desktop's system tray. The device has no tray; the item holds
// its values and paints nothing.
#pragma once

#include "core/base/shared_string.h"
#include "core/graphics/image.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"

namespace korva {

struct SystemTrayIcon {
    Property<Image> icon;
    Property<SharedString> tooltip;
    Callback<> activated;
    CachedRenderingData cached_rendering_data;
};

} // namespace korva
