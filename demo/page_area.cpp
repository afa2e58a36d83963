/*
 * Resolves a page's size by upgrading its conditional's node, stepping to the parent item with
 * StopAtPopups, and reading that item's geometry.
 */
#include "demo/page_area.h"

#include <optional>

namespace korva {

LogicalSize page_area_size(const ItemWeak& parent) {
    const std::optional<ItemRc> conditional = parent.upgrade();
    if (!conditional) {
        return {};
    }
    const std::optional<ItemRc> holder =
        conditional->parent_item(ParentItemTraversalMode::StopAtPopups);
    return holder ? holder->geometry().size : LogicalSize{};
}

} // namespace korva
