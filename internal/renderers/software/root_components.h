// The components a window draws in one frame: its own component, with its root at the window's
// origin, then each popup embedded in the window at its place, in the order they were opened
// (the top one last). Popups in windows of their own are drawn by those windows.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/window/window_inner.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace korva {

// Calls f(component, origin) for each. No borrow of the popup list is held while f runs, so f
// may open and close popups; a popup opened meanwhile is drawn too.
template <typename F>
void for_each_root_component(const WindowInner& window, F&& f) {
    if (std::optional<ItemTreeRc> component = window.try_component()) {
        f(*component, LogicalPoint{});
    }
    for (std::size_t i = 0;; ++i) {
        std::optional<std::pair<ItemTreeRc, LogicalPoint>> popup;
        {
            auto popups = window.active_popups().borrow();
            if (i >= popups->size()) {
                return;
            }
            const PopupWindow& record = (*popups)[i];
            if (const LogicalPoint* top_left = record.embedded_at()) {
                popup.emplace(record.component, *top_left);
            }
        }
        if (popup) {
            f(popup->first, popup->second);
        }
    }
}

} // namespace korva
