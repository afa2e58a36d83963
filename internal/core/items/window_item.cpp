/*
 * Resolves font defaults by climbing the item tree from one window item to the next, and draws a
 * window item's background. The three font getters share first_outwards, which asks each enclosing
 * window item in turn and stops at the first set value. Only the size has a further fallback, the
 * renderer's default.
 */
#include "core/items/window_item.h"

#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree.h"
#include "core/platform/renderer.h"
#include "core/platform/window_adapter.h"

namespace korva {
namespace {

std::optional<ItemRc> nearest_window_item_from(std::optional<ItemRc> item) {
    while (item) {
        if (item->borrow().downcast_pin<WindowItem>() != nullptr) {
            return item;
        }
        item = item->parent_item(ParentItemTraversalMode::FindAllParents);
    }
    return std::nullopt;
}

// The first answer of read(window item) that is set, from window_rc outwards.
template <typename T, typename Read>
std::optional<T> first_outwards(const ItemRc& window_rc, Read read) {
    std::optional<ItemRc> window = window_rc;
    while (window) {
        // The downcast is used without a null check, so window_rc must be a window item; later
        // rounds get theirs from nearest_window_item_from, which returns nothing else.
        if (std::optional<T> value = read(*window->borrow().downcast_pin<WindowItem>())) {
            return value;
        }
        // The search restarts at the parent, since starting at the window itself would find it
        // again and never end. With weight 0 on a popup and 700 on the window around it, the
        // second round returns 700.
        window =
            nearest_window_item_from(window->parent_item(ParentItemTraversalMode::FindAllParents));
    }
    return std::nullopt;
}

} // namespace

std::optional<ItemRc> nearest_window_item(const ItemRc& item) {
    return nearest_window_item_from(item);
}

std::optional<LogicalLength> renderer_default_font_size(const ItemRc& item) {
    WindowAdapter* adapter = window_adapter_of(item.item_tree());
    if (adapter == nullptr) {
        return std::nullopt;
    }
    const RendererRef renderer = adapter->renderer();
    return renderer.vtable()->default_font_size(renderer);
}

RenderingResult WindowItem::render(ItemRendererRef renderer, const ItemRc& self_rc,
                                   LogicalSize size) const {
    // Having no parent, even across popups, marks the window's root item.
    if (self_rc.parent_item(ParentItemTraversalMode::FindAllParents)) {
        renderer.vtable()->draw_rectangle(renderer, RenderRectangleRef::of(*this), self_rc, size);
    } else {
        renderer.vtable()->draw_window_background(renderer, RenderRectangleRef::of(*this), self_rc,
                                                  size);
    }
    return RenderingResult::ContinueRenderingChildren;
}

std::optional<SharedString> WindowItem::font_family(const ItemRc& self_rc) const {
    return first_outwards<SharedString>(self_rc, [](const WindowItem& window) {
        SharedString family = window.default_font_family.get();
        // An empty family counts as unset and sends the search outwards.
        return family.is_empty() ? std::nullopt : std::optional<SharedString>(std::move(family));
    });
}

std::optional<std::int32_t> WindowItem::font_weight(const ItemRc& self_rc) const {
    return first_outwards<std::int32_t>(self_rc, [](const WindowItem& window) {
        const std::int32_t weight = window.default_font_weight.get();
        return weight == 0 ? std::nullopt : std::optional<std::int32_t>(weight);
    });
}

std::optional<LogicalLength> WindowItem::font_size(const ItemRc& self_rc) const {
    std::optional<LogicalLength> size =
        first_outwards<LogicalLength>(self_rc, [](const WindowItem& window) {
            const LogicalLength own = window.default_font_size.get();
            // Zero and negative sizes both count as unset.
            return own.get() > 0 ? std::optional<LogicalLength>(own) : std::nullopt;
        });
    // Still empty when no window item sets a size and the item tree has no window adapter.
    return size ? size : renderer_default_font_size(self_rc);
}

} // namespace korva
