// The window's popups: opening one embedded in the window or in a window of its own, placing it
// again when what its position was computed from changes, and closing it together with the menu
// levels opened from it, giving the focus back to the item that had it.
#include "core/base/fatal.h"
#include "core/item_tree/item_tree.h"
#include "core/layout/orientation.h"
#include "core/platform/renderer.h"
#include "core/window/native_window_mapping.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"

#include <algorithm>
#include <limits>

namespace korva {
namespace {

// The size of the popup along one axis: its own when it has one, else its preferred size,
// within its constraints.
float popup_extent(float own, const LayoutInfo& info) {
    // An own size of 0 means none was set, so the preferred size is used.
    const float wanted = own > 0 ? own : info.preferred;
    // The maximum is applied last and so wins over a larger minimum: wanted 120 with min 150 and
    // max 100 first becomes 150, then 100.
    return std::min(std::max(wanted, info.min), info.max);
}

// The pointer leads into the vector, so it holds only until a popup is added or removed, and only
// within the caller's borrow. Code that runs foreign code in between looks the popup up again by
// id.
PopupWindow* find_popup(std::vector<PopupWindow>& popups, std::uint32_t popup_id) {
    auto found = std::find_if(popups.begin(), popups.end(),
                              [&](const PopupWindow& p) { return p.popup_id == popup_id; });
    return found == popups.end() ? nullptr : &*found;
}

bool has_area(const LogicalRect& rect) {
    return rect.width() > 0 && rect.height() > 0;
}

} // namespace

// Entry point for code that has only the adapter; it forwards to the window behind it.
void close_unreachable_popups(WindowAdapter& adapter) {
    adapter.window().inner().close_unreachable_popups();
}

LogicalPoint WindowInner::popup_position(const ItemRc& parent_item,
                                         const BoxedFn<LogicalPosition()>& position) {
    // The offset counts from the parent item's origin, which is added before the mapping. An item
    // at (10, 20) with an offset of (0, 30) gives (10, 50), and that point is then mapped to the
    // native window. What is read here becomes a dependency only when the caller runs this inside
    // a tracker, as update_popup_properties does.
    const LogicalPoint offset = position().to_point();
    return map_to_native_window(parent_item, parent_item.geometry().origin + offset.to_vector());
}

void WindowInner::mark_dirty(const LogicalRect& rect) {
    // An empty rectangle has nothing to repaint, so neither the adapter nor the renderer is asked
    // for.
    if (!has_area(rect)) {
        return;
    }
    const RendererRef renderer = window_adapter()->renderer();
    renderer.vtable()->mark_dirty_region(renderer, DirtyRegion(rect));
}

std::uint32_t WindowInner::show_popup(const ItemTreeRc& popup, BoxedFn<LogicalPosition()> position,
                                      PopupClosePolicy close_policy, const ItemRc& parent_item,
                                      PopupKind kind, BoxedFn<void(bool)> on_visibility_changed) {
    // 1. The size, written back to the popup's window item.
    std::optional<VRcMapped<ItemTreeVTable, WindowItem>> popup_root =
        ItemRc::new_root(popup).downcast<WindowItem>();
    // A root that is not a window item has no size of its own, so 0 makes popup_extent fall back
    // on the preferred size.
    const float own_width = popup_root ? (*popup_root)->width.get().get() : 0;
    const float own_height = popup_root ? (*popup_root)->height.get().get() : 0;
    const LogicalSize size{
        popup_extent(own_width,
                     popup.vtable()->layout_info(popup.borrow(), Orientation::Horizontal)),
        popup_extent(own_height,
                     popup.vtable()->layout_info(popup.borrow(), Orientation::Vertical)),
    };
    // Written back because placing, hit testing and repainting later read the size from the root
    // item's geometry, not from this local value.
    if (popup_root) {
        (*popup_root)->width.set(LogicalLength(size.width));
        (*popup_root)->height.set(LogicalLength(size.height));
    }

    // 2, 3.
    const LogicalPoint at = popup_position(parent_item, position);
    const std::uint32_t popup_id = next_popup_id_;
    // Checked before the increment, so the counter cannot wrap round to an id that an open popup
    // still has. Counting starts at 1, so no popup gets the id 0.
    if (next_popup_id_ == std::numeric_limits<std::uint32_t>::max()) [[unlikely]] {
        fatal("attempt to add with overflow");
    }
    ++next_popup_id_;

    // 4. A parent item shows one popup at a time.
    const ItemWeak parent_weak = parent_item.downgrade();
    // The list is searched afresh after each close, since close_popup changes it and may run focus
    // code. The borrow ends before that call, which borrows the same cell. This must come before
    // the new record is added, which has the same parent and would be found too.
    for (;;) {
        std::optional<std::uint32_t> sibling;
        {
            auto popups = active_popups_.borrow();
            auto found = std::find_if(popups->begin(), popups->end(), [&](const PopupWindow& p) {
                return p.parent_item == parent_weak;
            });
            if (found != popups->end()) {
                sibling = found->popup_id;
            }
        }
        if (!sibling) {
            break;
        }
        close_popup(*sibling);
    }

    // 5. Embedded in the hosting window, or in a window of its own.
    PopupWindow record(popup);
    const Rc<WindowAdapter> host = host_window_adapter(parent_item);
    WindowAdapter* popup_adapter = window_adapter_of(popup);
    if (popup_adapter == nullptr) [[unlikely]] {
        fatal("it must be there");
    }
    // The popup's component already draws into the host's window, so it is only given a place
    // there; with an adapter of its own it becomes the root component of that window.
    if (popup_adapter == host.get()) {
        const LogicalRect bounds =
            LogicalRect::from_size(host->window().inner().logical_size(*host));
        record.location =
            PopupLocation::embedded(place_popup(LogicalRect{at, size}, bounds).origin);
        host->request_redraw();
    } else {
        WindowInner& own = popup_adapter->window().inner();
        own.set_component(popup);
        popup_adapter->set_position(WindowPosition{LogicalPosition::from_point(at)});
        popup_adapter->set_size(WindowSize{size});
        if (own.show().is_err()) [[unlikely]] {
            fatal("unable to show popup window");
        }
        // The record keeps the popup's window alive while the popup is open.
        std::optional<Rc<WindowAdapter>> strong = own.window_adapter_weak().upgrade();
        record.location = PopupLocation::in_window(std::move(*strong));
    }

    // 6, 7.
    if (kind != PopupKind::Ordinary) {
        // The item that loses the focus is remembered, and close_popup_impl gives the focus back
        // to it. With no focus item, or for an ordinary popup, the field stays empty and closing
        // leaves the focus alone.
        if (std::optional<ItemRc> previous =
                take_focus_item(FocusEvent::focus_out(FocusReason::PopupActivation))) {
            record.focus_item_in_parent = previous->downgrade();
        }
    }
    // The record is not in the list yet, so a callback that looks among the open popups does not
    // find this one.
    if (on_visibility_changed) {
        on_visibility_changed(true);
    }

    // 8.
    record.close_policy = close_policy;
    record.popup_id = popup_id;
    record.position = std::move(position);
    record.on_visibility_changed = std::move(on_visibility_changed);
    // The tracker names the popup by window and id instead of pointing at the record, which moves
    // when the vector grows or shrinks.
    record.properties_tracker = std::make_unique<PopupPropertiesTracker>(
        PopupWindowPropertiesTracker{window_adapter_weak_, popup_id});
    record.parent_item = parent_weak;
    record.kind = kind;
    // Added before the update below, which finds the popup by its id.
    active_popups_.borrow_mut()->push_back(std::move(record));
    // The position computed above was read outside the tracker. This run computes it again inside,
    // so that the tracker has dependencies and later changes are noticed.
    update_popup_properties(popup_id);
    return popup_id;
}

Rc<WindowAdapter> WindowInner::host_window_adapter(const ItemRc& parent_item) const {
    // The nearest component upwards whose root is a window item.
    ItemTreeRc component = parent_item.item_tree();
    // Components whose root is no window item belong to the window of an item further up, so the
    // walk goes on through the parents. It ends at the first window item or at a component without
    // a parent.
    while (!ItemRc::new_root(component).downcast<WindowItem>()) {
        std::optional<ItemRc> parent =
            ItemRc::new_root(component).parent_item(ParentItemTraversalMode::FindAllParents);
        if (!parent) {
            break;
        }
        component = parent->item_tree();
    }
    {
        auto popups = active_popups_.borrow();
        for (const PopupWindow& open : *popups) {
            const Rc<WindowAdapter>* own_window = open.location.own_window();
            if (own_window != nullptr && open.component == component) {
                return *own_window;
            }
        }
    }
    return window_adapter();
}

void WindowInner::update_popup_properties(std::uint32_t popup_id) {
    // The position function is taken out while it runs, so that it may open or close popups;
    // no borrow is held while component or adapter code runs.
    BoxedFn<LogicalPosition()> position;
    std::optional<ItemRc> parent;
    std::optional<ItemTreeRc> component;
    PopupLocation location = PopupLocation::embedded({});
    PopupPropertiesTracker* tracker = nullptr;
    {
        auto popups = active_popups_.borrow_mut();
        PopupWindow* found = find_popup(*popups, popup_id);
        // The condition also fills parent. When the parent item is gone there is nothing to
        // measure from, and the popup stays where it is until it is closed.
        if (found == nullptr || !(parent = found->parent_item.upgrade())) {
            return;
        }
        position = std::move(found->position);
        component = found->component;
        location = found->location;
        tracker = found->properties_tracker.get();
    }
    // The tracker is boxed: it stays where it is while the record moves in the vector.
    const LogicalPoint at =
        tracker->evaluate_as_dependency_root([&] { return popup_position(*parent, position); });
    {
        auto popups = active_popups_.borrow_mut();
        // The position function may have closed this popup or shifted its index, so it is looked
        // up anew. If it is gone, the function is dropped with the local variable; otherwise it
        // must go back, as the next update needs it.
        PopupWindow* found = find_popup(*popups, popup_id);
        if (found == nullptr) {
            return;
        }
        found->position = std::move(position);
    }
    // A popup with its own window is moved by its adapter; no area of this window has to be
    // repainted.
    if (const Rc<WindowAdapter>* own_window = location.own_window()) {
        (*own_window)->set_position(WindowPosition{LogicalPosition::from_point(at)});
        return;
    }
    // The location was copied before the position function ran, so this is the area the popup
    // covered until now.
    const LogicalRect moved_from{*location.embedded_at(),
                                 ItemRc::new_root(*component).geometry().size};
    const Rc<WindowAdapter> adapter = window_adapter();
    const LogicalRect moved_to = place_popup(LogicalRect{at, moved_from.size},
                                             LogicalRect::from_size(logical_size(*adapter)));
    {
        auto popups = active_popups_.borrow_mut();
        if (PopupWindow* found = find_popup(*popups, popup_id)) {
            found->location = PopupLocation::embedded(moved_to.origin);
        }
    }
    // Both areas need painting: the old one to show again what lay under the popup, the new one to
    // show the popup.
    mark_dirty(moved_from);
    mark_dirty(moved_to);
    adapter->request_redraw();
}

// Removes the record and hands it to the caller, so that closing it and destroying it happen after
// the borrow has ended. Gives none when the index is past the end or, with menu_levels_only, when
// the popup there is not a menu level.
std::optional<PopupWindow> WindowInner::take_popup_at(std::size_t index, bool menu_levels_only) {
    auto popups = active_popups_.borrow_mut();
    if (index >= popups->size() ||
        (menu_levels_only && (*popups)[index].kind != PopupKind::MenuLevel)) {
        return std::nullopt;
    }
    PopupWindow taken = std::move((*popups)[index]);
    popups->erase(popups->begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}

void WindowInner::close_popup(std::uint32_t popup_id) {
    std::size_t index = 0;
    {
        auto popups = active_popups_.borrow();
        auto found = std::find_if(popups->begin(), popups->end(),
                                  [&](const PopupWindow& p) { return p.popup_id == popup_id; });
        if (found == popups->end()) {
            return;
        }
        index = static_cast<std::size_t>(found - popups->begin());
    }
    std::optional<PopupWindow> popup = take_popup_at(index, false);
    // Read before the record is moved away in the next statement.
    const bool menu_level = popup->kind == PopupKind::MenuLevel;
    close_popup_impl(std::move(*popup));
    // The menu levels opened from a level sit directly above it.
    while (menu_level) {
        // Removing a record shifts the ones above down by one, so the same index names the next
        // level. With ids 3 (ordinary), 4 and 5 (menu levels), closing 4 uses index 1; then 5 is
        // at index 1 and is closed, and the next try is past the end.
        std::optional<PopupWindow> level = take_popup_at(index, true);
        if (!level) {
            break;
        }
        close_popup_impl(std::move(*level));
    }
}

// Expects a record already taken out of active_popups_, because hiding a window and moving the
// focus can come back into that list.
void WindowInner::close_popup_impl(PopupWindow popup) {
    if (const LogicalPoint* embedded = popup.embedded_at()) {
        mark_dirty(LogicalRect{*embedded, ItemRc::new_root(popup.component).geometry().size});
        window_adapter()->request_redraw();
    } else {
        // A window that cannot be hidden is still left.
        static_cast<void>((*popup.location.own_window())->window().inner().hide());
    }
    // The reference is weak: if the item has gone since the popup opened, the focus is not given
    // back.
    if (std::optional<ItemRc> previous = popup.focus_item_in_parent.upgrade()) {
        set_focus_item(*previous, true, FocusReason::PopupActivation);
    }
}

void WindowInner::close_top_popup() {
    std::optional<std::uint32_t> top;
    {
        auto popups = active_popups_.borrow();
        if (!popups->empty()) {
            top = popups->back().popup_id;
        }
    }
    // Only the id leaves the borrow, since close_popup needs to borrow the list mutably.
    if (top) {
        close_popup(*top);
    }
}

void WindowInner::close_all_popups() {
    // The whole list is swapped out first, so code run by a closing popup sees no open popups, and
    // one it opens goes into the new list and stays open. Menu levels need no special care, as all
    // of them are in the taken list.
    std::vector<PopupWindow> closing = std::exchange(*active_popups_.borrow_mut(), {});
    for (PopupWindow& popup : closing) {
        close_popup_impl(std::move(popup));
    }
}

void WindowInner::close_unreachable_popups() {
    // One popup is closed per pass and the search starts over, because closing may take menu
    // levels along and would invalidate the iteration. Each pass removes the popup it found.
    for (;;) {
        std::optional<std::uint32_t> unreachable;
        {
            auto popups = active_popups_.borrow();
            for (const PopupWindow& popup : *popups) {
                if (!popup.parent_item.upgrade()) {
                    unreachable = popup.popup_id;
                    break;
                }
            }
        }
        if (!unreachable) {
            return;
        }
        close_popup(*unreachable);
    }
}

std::optional<Rc<WindowAdapter>> WindowInner::top_popup_window_adapter() const {
    auto popups = active_popups_.borrow();
    if (popups->empty()) {
        return std::nullopt;
    }
    // The adapter is returned as a strong reference, so it stays valid after the borrow ends. An
    // embedded top popup gives none.
    if (const Rc<WindowAdapter>* own = popups->back().location.own_window()) {
        return *own;
    }
    return std::nullopt;
}

} // namespace korva
