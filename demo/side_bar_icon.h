// SideBarIcon: one icon of the side bar, a sub-component. A rounded square that lights up
// while its page is shown, the page's picture in it, and a touch area reaching 9 pixels beyond
// the square on every side. Its user sets `active` and the picture, places the square and
// handles `clicked`.
//
//   local node  item                  x, y, width, height  values
//   0           BasicBorderRectangle  (the user's), 36, 36 background: white at 10 % when
//                                                          active, else transparent; radius 10
//   1           ImageItem             8, 8, 20, 20         colorize: white when active, else
//                                                          0xff90a1b9; fit contain
//   2           TouchArea             -9, -9, 54, 54       enabled; clicked invokes `clicked`
#pragma once

#include "core/base/rc.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/border_rectangle.h"
#include "core/items/image_item.h"
#include "core/items/touch_area.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "demo/ui/globals.h"

#include <cstdint>
#include <optional>

namespace korva {

struct SideBarIcon {
    enum Node : std::uint32_t { ROOT = 0, IMAGE = 1, TOUCH_AREA = 2 };

    static constexpr LogicalSize SIZE{36, 36};
    static constexpr LogicalRect IMAGE_GEOMETRY{{8, 8}, {20, 20}};
    static constexpr LogicalRect TOUCH_AREA_GEOMETRY{{-9, -9}, {54, 54}};
    static constexpr Color ACTIVE_COLORIZE = Color::from_argb_encoded(0xffffffff);
    static constexpr Color INACTIVE_COLORIZE = Color::from_argb_encoded(0xff90a1b9);

    BasicBorderRectangle root;
    ImageItem image;
    TouchArea touch_area;

    Property<bool> active;
    Callback<> clicked;

    SubComponentLink<SideBarIcon> link;
    std::optional<Rc<described::SharedGlobals>> globals;

    void init(const VRcMapped<ItemTreeVTable, SideBarIcon>& self_rc,
              const Rc<described::SharedGlobals>& shared, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child);

    // The geometry of the icon's own children, by node index in the embedding tree; none for
    // other nodes. The root is placed by the icon's user.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
    // The square is fixed at 36 x 36.
    LayoutInfo layout_info(Orientation orientation) const;

    // Bindings and handlers.
    Brush root_background() const;
    Brush image_colorize() const;
    void touch_area_clicked();
};

} // namespace korva
