// PopupWindow: the record of one open popup of a window, and place_popup, which keeps an
// embedded popup inside the window. A popup lives either inside the window that opened it (at
// a logical top-left point) or in a top-level window of its own (through that window's
// adapter).
#pragma once

#include "core/base/boxed_fn.h"
#include "core/base/rc.h"
#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/geometry/window_geometry.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/platform/window_adapter.h"
#include "core/properties/property_tracker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace korva {

enum class PopupClosePolicy : std::uint8_t {
    CloseOnClick = 0,
    CloseOnClickOutside = 1,
    NoAutoClose = 2,
};

enum class PopupKind : std::uint8_t {
    Ordinary = 0,
    // Takes the keyboard focus while open, and gives it back when closed.
    TakesFocus = 1,
    // One level of a menu: closing it closes the levels opened from it.
    MenuLevel = 2,
};

// Re-places the popup when something its position was computed from changes. The placement
// runs from a zero-delay timer, never from inside the property write.
struct PopupWindowPropertiesTracker {
    Weak<WindowAdapter> window_adapter;
    std::uint32_t popup_id = 0;

    void notify() const;
};

using PopupPropertiesTracker = PropertyTracker<PopupWindowPropertiesTracker>;

// Where a popup lives: a top-level window of its own (that window's adapter), or inside the
// window that opened it (the popup's logical top-left point there).
class PopupLocation {
public:
    static PopupLocation embedded(LogicalPoint top_left) {
        PopupLocation location;
        location.top_left_ = top_left;
        return location;
    }
    static PopupLocation in_window(Rc<WindowAdapter> window_adapter) {
        PopupLocation location;
        location.own_window_ = std::move(window_adapter);
        return location;
    }

    // Null for a popup in a window of its own.
    const LogicalPoint* embedded_at() const { return own_window_ ? nullptr : &top_left_; }
    // Null for an embedded popup.
    const Rc<WindowAdapter>* own_window() const { return own_window_ ? &*own_window_ : nullptr; }

private:
    PopupLocation() = default;

    std::optional<Rc<WindowAdapter>> own_window_;
    LogicalPoint top_left_;
};

struct PopupWindow {
    explicit PopupWindow(ItemTreeRc popup_component)
        : component(std::move(popup_component)) {}
    PopupWindow(PopupWindow&&) = default;
    PopupWindow& operator=(PopupWindow&&) = default;
    // The popup is gone: tells whoever asked for it.
    ~PopupWindow() {
        if (on_visibility_changed) {
            on_visibility_changed(false);
        }
    }

    const LogicalPoint* embedded_at() const { return location.embedded_at(); }

    PopupLocation location = PopupLocation::embedded({});
    PopupClosePolicy close_policy = PopupClosePolicy::CloseOnClick;
    std::uint32_t popup_id = 0;
    ItemTreeRc component;
    // The offset from the parent item the popup asks for.
    BoxedFn<LogicalPosition()> position;
    BoxedFn<void(bool)> on_visibility_changed;
    // Boxed: dependency nodes point into it, and records move inside the popup vector.
    std::unique_ptr<PopupPropertiesTracker> properties_tracker;
    // The focus item saved when the popup took the focus.
    ItemWeak focus_item_in_parent;
    ItemWeak parent_item;
    PopupKind kind = PopupKind::Ordinary;
};

// The rectangle moved and shrunk as little as needed to lie inside bounds. An empty rectangle,
// or one already inside, stays as it is. Bounds that leave no valid position (not-a-number) are
// fatal: "min > max, or either was NaN".
LogicalRect place_popup(LogicalRect rect, LogicalRect bounds);

} // namespace korva
