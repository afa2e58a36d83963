// SystemTrayIcon: an icon in the desktop's system tray. The device has no tray; the item holds
// its values and paints nothing.
#pragma once

#include "core/cached_rendering_data.h"
#include "core/callback.h"
#include "core/image.h"
#include "core/item_vtable.h"
#include "core/property.h"
#include "core/shared_string.h"

namespace korva {

struct SystemTrayIcon {
    Property<Image> icon;
    Property<SharedString> tooltip;
    Callback<> activated;
    CachedRenderingData cached_rendering_data;
};

} // namespace korva
