/*
 * Measures items through their layout info, and finds the size of the item around a dynamic node.
 * Weak handles are upgraded first, and a failed upgrade gives a zero size instead of an error.
 */
#include "demo/natural_size.h"

#include "core/item_tree/item_tree_node.h"
#include "core/items/layout_cells_of_items.h"

#include <optional>
#include <utility>

namespace korva {

LogicalSize natural_size(const ItemRc& item) {
    const float width = item_layout_info(item, Orientation::Horizontal).preferred;
    // The width comes first because the vertical query takes it: an item whose height depends on
    // its width answers for that width.
    const float height =
        item_layout_info(item, Orientation::Vertical, LogicalLength(width)).preferred;
    return {width, height};
}

LogicalSize natural_size(const ItemTreeWeak& component, std::uint32_t node) {
    std::optional<ItemTreeRc> strong = component.upgrade();
    return strong ? natural_size(ItemRc(std::move(*strong), node)) : LogicalSize{};
}

LogicalSize hosting_item_size(const ItemWeak& parent) {
    const std::optional<ItemTreeRc> owner = parent.item_tree().upgrade();
    if (!owner) {
        return {};
    }
    const ItemTreeNodeArray nodes(ItemRc(*owner, parent.index()).nodes());
    const std::optional<std::uint32_t> host = nodes.parent(parent.index());
    // A node without a parent falls back to node 0, the root.
    return ItemRc(*owner, host.value_or(0)).geometry().size;
}

} // namespace korva
