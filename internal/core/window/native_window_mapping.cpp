#include "core/window/native_window_mapping.h"

#include "core/item_tree/item_tree.h"
#include "core/items/item_geometry.h"
#include "core/window/window.h"

namespace korva {
namespace {

// Whether component is the item's own component or that of one of the items its component's
// root is shown in, up to the popup boundary.
bool component_on_chain(const ItemRc& item, const ItemTreeRc& component) {
    if (item.item_tree() == component) {
        return true;
    }
    for (std::optional<ItemRc> ancestor =
             ItemRc::new_root(item.item_tree()).parent_item(ParentItemTraversalMode::StopAtPopups);
         ancestor; ancestor = ancestor->parent_item(ParentItemTraversalMode::StopAtPopups)) {
        if (ancestor->item_tree() == component) {
            return true;
        }
    }
    return false;
}

} // namespace

LogicalPoint map_to_native_window(const ItemRc& item, LogicalPoint point) {
    LogicalPoint position = map_to_window(item, point);
    WindowAdapter* adapter = window_adapter_of(item.item_tree());
    if (adapter == nullptr) {
        return position;
    }
    const WindowInner& window = adapter->window().inner();
    // One popup at a time, without a borrow: walking the item tree reaches component code.
    for (std::size_t i = 0;; ++i) {
        std::optional<ItemTreeRc> popup;
        LogicalPoint top_left;
        {
            auto popups = window.active_popups().borrow();
            if (i >= popups->size()) {
                break;
            }
            const PopupWindow& open = (*popups)[i];
            const LogicalPoint* embedded = open.embedded_at();
            if (embedded == nullptr) {
                continue;
            }
            popup = open.component;
            top_left = *embedded;
        }
        if (component_on_chain(item, *popup)) {
            position += top_left.to_vector();
        }
    }
    return position;
}

} // namespace korva
