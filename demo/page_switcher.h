// PageSwitcher: the place of the main pages, a conditional component of the main window that
// exists while no sub-page is shown. One Empty as large as the page area holds the three main
// pages, of which exactly the one that `current_page` chooses exists.
//
//   node  item / dynamic                  x, y, width, height
//   0     Empty                           0, 0, the page area's size
//   1     dynamic 0: the home page        shown while current_page = Home
//   2     dynamic 1: the ink page         shown while current_page = Ink
//   3     dynamic 2: the settings page    shown while current_page = Settings
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "demo/home_page.h"
#include "demo/page_area.h"
#include "demo/ui/globals.h"
#include "demo/ui/ink_page.h"
#include "demo/ui/settings_page.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

namespace korva {

struct PageSwitcher {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<described::SharedGlobals>> globals;
    Empty root;
    Conditional<HomePage> home_page;
    Conditional<described::InkPage> ink_page;
    Conditional<described::SettingsPage> settings_page;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(3, 1, 0, 0), // 0 the pages' place
        ItemTreeNode::dynamic_node(0, 0),    // 1 home page
        ItemTreeNode::dynamic_node(1, 0),    // 2 ink page
        ItemTreeNode::dynamic_node(2, 0),    // 3 settings page
    };
    static constexpr auto item_array() { return std::array{KORVA_ITEM(PageSwitcher, root)}; }
    auto dynamic_nodes() { return std::tie(home_page, ink_page, settings_page); }

    void setup(const VRc<ItemTreeVTable, PageSwitcher>& self);
    LogicalRect item_geometry(std::uint32_t index) const {
        return index == 0 ? LogicalRect{{0, 0}, page_area_size(parent)} : LogicalRect{};
    }

    // The conditions.
    template <described::Pages Page>
    bool shows() const {
        return (*globals)->printer_state->current_page.get() == Page;
    }
};

} // namespace korva
