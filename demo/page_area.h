// The size of a page shown in the main window's page area. Every page fills the page area, as
// wide as the main layout makes it and as high as the window; a page finds that size through
// the item that holds its conditional: the page area for the scan and copy pages, the page
// switcher's root for the main pages, which is as large as the page area.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"

namespace korva {

// parent is the page instance's `parent`: its conditional's node. A tracked read of the
// holder's geometry; empty once the holder is gone.
LogicalSize page_area_size(const ItemWeak& parent);

} // namespace korva
