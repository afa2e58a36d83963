// PlaceholderPage: what the page area shows for a page whose own component class is not
// written yet. It is a conditional component like the pages: one Empty that fills the page
// area, created when its page is chosen and dropped when it is left.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "demo/page_area.h"
#include "demo/shared_globals.h"

#include <array>
#include <cstdint>
#include <optional>

namespace korva {

struct PlaceholderPage {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<SharedGlobalsRc> globals;
    Empty root;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(PlaceholderPage, root)}; }

    LogicalRect item_geometry(std::uint32_t index) const {
        return index == 0 ? LogicalRect{{0, 0}, page_area_size(parent)} : LogicalRect{};
    }
};

} // namespace korva
