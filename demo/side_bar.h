// SideBar: the 48-pixel bar on the left of the main window, a sub-component. A column of icons,
// one per main page of its model, laid out from the top, and the settings icon at the bottom.
// Tapping an icon shows its page; the icon of the page shown is highlighted.
//
//   local node  item / dynamic        x, y, width, height       values
//   0           Rectangle             (the main window's)       background 0xff0f172b
//   1           Empty                 (48 - w) / 2, 0, w, H     the icon column: a vertical box
//                                                               layout, top padding 12, spacing
//                                                               12, from the start; w its
//                                                               preferred width
//   2           SideBarIcon           6, H - 48, 36, 36         the settings icon: picture 2,
//                                                               active on the settings page
//   3           repeater of RepeatedSideBarIcon over `model`, inside the column
//
// H is the height the main window gives the bar.
#pragma once

#include "core/base/shared_vector.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/graphics/image.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/item_tree/repeater.h"
#include "core/items/empty.h"
#include "core/items/rectangle.h"
#include "core/layout/box_layout.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/models/model_rc.h"
#include "core/properties/property.h"
#include "demo/side_bar_icon.h"
#include "demo/ui/globals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

namespace korva {

// A row of the side bar's model: the page an icon shows, and its picture.
struct SideBarRow {
    described::Pages page = described::Pages::Home;
    Image image;

    friend bool operator==(const SideBarRow&, const SideBarRow&) = default;
};

// One icon of the column, per row of the side bar's model: its picture and highlight follow
// the row, its place comes from the column's layout (x 0 in the column, 36 x 36).
struct RepeatedSideBarIcon {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    RepeatedRow<SideBarRow> repeated;
    SideBarIcon icon;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0), // 0 the icon's square
        ItemTreeNode::item_node(0, 3, 0, 1), // 1 its picture
        ItemTreeNode::item_node(0, 3, 0, 2), // 2 its touch area
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(RepeatedSideBarIcon, icon.root),
                          KORVA_ITEM(RepeatedSideBarIcon, icon.image),
                          KORVA_ITEM(RepeatedSideBarIcon, icon.touch_area)};
    }

    void setup(const VRc<ItemTreeVTable, RepeatedSideBarIcon>& self);
    LogicalRect item_geometry(std::uint32_t index) const;
    LayoutInfo layout_info(Orientation orientation) const { return icon.layout_info(orientation); }

    // Bindings and handlers.
    Image picture() const { return repeated.model_data.get().image; }
    bool shows_current_page() const;
    void icon_clicked();
};

struct SideBar {
    enum Node : std::uint32_t { ROOT = 0, ICON_COLUMN = 1, SETTINGS_ICON = 2, ICONS = 3 };
    // The bar's own children: the column, the settings icon and the icons' repeater.
    static constexpr std::uint32_t CHILD_COUNT = 3;

    static constexpr float WIDTH = 48;
    static constexpr Color BACKGROUND = Color::from_argb_encoded(0xff0f172b);
    static constexpr float COLUMN_SPACING = 12;
    static constexpr Padding COLUMN_PADDING{12, 0};
    // The settings icon's distance from the bar's left and bottom edges (its top is 48 above
    // the bottom).
    static constexpr float SETTINGS_ICON_X = 6;
    static constexpr float SETTINGS_ICON_BOTTOM = 48;

    Rectangle root;
    Empty icon_column;
    SideBarIcon settings_icon;
    Repeater<RepeatedSideBarIcon> icons;

    Property<ModelRc<SideBarRow>> model;
    // The bar's height, which the main window gives it.
    Property<LogicalLength> height;
    Property<SharedVector<float>> icon_column_layout_cache;
    Property<LayoutInfo> icon_column_layout_info_h;
    Property<LayoutInfo> icon_column_layout_info_v;

    SubComponentLink<SideBar> link;
    std::optional<Rc<described::SharedGlobals>> globals;

    void init(const VRcMapped<ItemTreeVTable, SideBar>& self_rc,
              const Rc<described::SharedGlobals>& shared, std::uint32_t tree_index,
              std::uint32_t tree_index_of_first_child);

    // The geometry of the bar's children and of the settings icon's, by node index in the
    // embedding tree; none for other nodes. The root is placed by the main window.
    std::optional<LogicalRect> item_geometry(std::uint32_t node) const;
    // The icon column's constraints.
    LayoutInfo layout_info(Orientation orientation) const;

    // Bindings and handlers.
    bool settings_page_shown() const;
    void settings_clicked();
    ModelRc<SideBarRow> main_pages() const;
    ModelRc<SideBarRow> icon_rows() const { return model.get(); }
    BoxLayoutCells icon_column_cells(Orientation orientation) const;
    SharedVector<float> solve_icon_column() const;
    LayoutInfo icon_column_info_h() const;
    LayoutInfo icon_column_info_v() const;
};

} // namespace korva
