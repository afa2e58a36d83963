// Positions in the native window: an item's window position plus the place of the embedded
// popup it is shown in. Window coordinates of an item inside a popup are relative to the popup;
// the native window is what the adapter shows, with the popup drawn at its placed position.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"

namespace korva {

// The point (in the space the item's geometry is expressed in) in native-window coordinates.
LogicalPoint map_to_native_window(const ItemRc& item, LogicalPoint point);

} // namespace korva
