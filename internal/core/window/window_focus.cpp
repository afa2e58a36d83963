// The window's keyboard focus: moving it along the focus chain to an item that accepts it,
// taking it away when the focus item stops being shown, and telling the focus item that the
// window gained or lost the activation.
#include "core/base/fatal.h"
#include "core/item_tree/item_tree.h"
#include "core/items/clip.h"
#include "core/items/item_visibility.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"

namespace korva {
namespace {

FocusEventResult send_focus_event(WindowAdapter& adapter, const ItemRc& item,
                                  const FocusEvent& event) {
    const ItemRef self = item.borrow();
    return self.vtable()->focus_event(self, event, adapter, item);
}

// The focus chain steps over the whole tree.
ItemRc step_along_chain(const ItemRc& item, FocusDirection direction) {
    switch (direction) {
    case FocusDirection::Forward:
        return item.next_focus_item();
    case FocusDirection::Backward:
        return item.previous_focus_item();
    }
    return item.next_focus_item();
}

bool visible_for_focus(const ItemRc& item, FocusReason reason) {
    switch (reason) {
    case FocusReason::Programmatic:
        return true;
    case FocusReason::TabNavigation:
        return is_visible_or_clipped_by_flickable(item);
    case FocusReason::PointerClick:
    case FocusReason::PopupActivation:
    case FocusReason::WindowActivation:
        return is_visible(item);
    }
    return is_visible(item);
}

// What the focus tracker watches: the focus item and the visibility clips around it.
struct FocusVisibility {
    ItemWeak item;
    SharedVector<VWeakMapped<ItemTreeVTable, Clip>> clips;
    Weak<WindowAdapter> window_adapter;
};

// Reads how many instances stand at each dynamic node on the way from the item's component up
// to the root: the reads are tracked, so an instance that goes away (a page that is hidden, a
// row that is removed) makes the evaluation run again.
void follow_instances_up_from(const ItemTreeRc& component) {
    ItemTreeRc current = component;
    for (;;) {
        ItemWeak host_weak;
        current.vtable()->parent_node(current.borrow(), host_weak);
        std::optional<ItemRc> host = host_weak.upgrade();
        if (!host) {
            return;
        }
        const ItemTreeNode& node = host->nodes()[host->index()];
        if (const ItemTreeNode::DynamicTreeFields* dynamic = node.as_dynamic_tree()) {
            const ItemTreeRc& owner = host->item_tree();
            (void)owner.vtable()->get_subtree_range(owner.borrow(), dynamic->index);
        }
        current = host->item_tree();
    }
}

// The focus item is still shown: it is still in the tree, and no visibility clip around it is
// gone or clipping.
bool focus_item_shown(FocusVisibility& watched) {
    std::optional<ItemRc> item = watched.item.upgrade();
    if (!item) {
        return false;
    }
    follow_instances_up_from(item->item_tree());
    for (const VWeakMapped<ItemTreeVTable, Clip>& weak : watched.clips) {
        std::optional<VRcMapped<ItemTreeVTable, Clip>> clip = weak.upgrade();
        if (!clip || (*clip)->clip.get()) {
            return false;
        }
    }
    return true;
}

void lose_hidden_focus(FocusVisibility& watched, const bool& shown) {
    if (shown) {
        return;
    }
    std::optional<Rc<WindowAdapter>> adapter = watched.window_adapter.upgrade();
    if (!adapter) {
        return;
    }
    WindowInner& window = (*adapter)->window().inner();
    if (std::optional<ItemRc> item = watched.item.upgrade()) {
        window.set_focus_item(*item, false, FocusReason::Programmatic);
    } else {
        window.take_focus_item(FocusEvent::focus_out(FocusReason::Programmatic));
    }
}

} // namespace

void WindowInner::set_active(bool active) {
    pinned_->active.set(active);
    if (std::optional<ItemRc> item = focus_item()) {
        const FocusEvent event = active ? FocusEvent::focus_in(FocusReason::WindowActivation)
                                        : FocusEvent::focus_out(FocusReason::WindowActivation);
        send_focus_event(*window_adapter(), *item, event);
    }
    if (!active) {
        *context().inner().keyboard_modifiers.borrow_mut() = KeyboardModifiers{};
    }
}

void WindowInner::drop_focus_trackers() {
    focus_visibility_tracker_.clear();
}

std::optional<ItemRc> WindowInner::take_focus_item(const FocusEvent& event) {
    if (event.kind != FocusEvent::Kind::FocusOut) [[unlikely]] {
        fatal("assertion failed: matches!(event, FocusEvent::FocusOut(_))");
    }
    drop_focus_trackers();
    const ItemWeak previous = std::exchange(*focus_item_.borrow_mut(), ItemWeak());
    std::optional<ItemRc> item = previous.upgrade();
    if (item) {
        send_focus_event(*window_adapter(), *item, event);
    }
    return item;
}

void WindowInner::set_focus_item(const ItemRc& item, bool set_focus, FocusReason reason) {
    if (prevent_focus_change_) {
        return;
    }
    if (std::optional<Rc<WindowAdapter>> popup_window = top_popup_window_adapter()) {
        (*popup_window)->window().inner().set_focus_item(item, set_focus, reason);
        return;
    }
    const std::optional<ItemRc> previous = focus_item();
    std::optional<ItemRc> focused;
    if (set_focus) {
        if (previous == item) {
            return;
        }
        take_focus_item(FocusEvent::focus_out(reason));
        focused = move_focus(item, reason, FocusDirection::Forward);
    } else {
        if (previous != item) {
            return;
        }
        take_focus_item(FocusEvent::focus_out(reason));
    }
    const Rc<WindowAdapter> adapter = window_adapter();
    if (std::optional<WindowAdapterInternalRef> internal = adapter->internal()) {
        internal->vtable()->handle_focus_change(*internal, previous ? &*previous : nullptr,
                                                focused ? &*focused : nullptr);
    }
}

std::optional<ItemRc> WindowInner::move_focus(const ItemRc& start, FocusReason reason,
                                              FocusDirection direction) {
    // A chain that never comes back to start runs in a cycle; the checkpoint moves to the
    // current item after 1, 2, 4, 8, ... steps, so the walk meets it again within one round of
    // the cycle once the budget has outgrown the cycle's length.
    ItemRc current = start;
    std::optional<ItemRc> checkpoint;
    std::uint64_t steps = 0;
    std::uint64_t budget = 1;
    for (;;) {
        if (visible_for_focus(current, reason) && publish_focus_item(current, reason)) {
            return current;
        }
        current = step_along_chain(current, direction);
        if (current == start || (checkpoint && current == *checkpoint)) {
            // The last item offered the focus refused it too.
            *focus_item_.borrow_mut() = ItemWeak();
            return std::nullopt;
        }
        if (++steps == budget) {
            checkpoint = current;
            steps = 0;
            budget *= 2;
        }
    }
}

bool WindowInner::publish_focus_item(const ItemRc& item, FocusReason reason) {
    *focus_item_.borrow_mut() = item.downgrade();
    const Rc<WindowAdapter> adapter = window_adapter();
    if (send_focus_event(*adapter, item, FocusEvent::focus_in(reason)) ==
        FocusEventResult::FocusIgnored) {
        return false;
    }
    follow_focus_item_visibility(item);
    try_scroll_into_visible(item);
    return true;
}

void WindowInner::follow_focus_item_visibility(const ItemRc& item) {
    focus_visibility_tracker_.init(
        FocusVisibility{item.downgrade(), visibility_clips(item), window_adapter_weak_},
        &focus_item_shown, &lose_hidden_focus);
}

void WindowInner::focus_along_chain(FocusDirection direction) {
    const std::optional<ItemRc> previous =
        take_focus_item(FocusEvent::focus_out(FocusReason::TabNavigation));
    std::optional<ItemRc> start;
    if (previous) {
        start = step_along_chain(*previous, direction);
    } else if (std::optional<ItemTreeRc> component = try_component()) {
        start = ItemRc::new_root(std::move(*component));
    }
    if (start) {
        move_focus(*start, FocusReason::TabNavigation, direction);
    }
}

void WindowInner::focus_next_item() {
    focus_along_chain(FocusDirection::Forward);
}

void WindowInner::focus_previous_item() {
    focus_along_chain(FocusDirection::Backward);
}

void WindowInner::take_focus_if_hidden() {
    if (std::optional<ItemRc> item = focus_item(); item && !is_visible(*item)) {
        take_focus_item(FocusEvent::focus_out(FocusReason::TabNavigation));
    }
}

} // namespace korva
