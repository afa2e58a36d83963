/*
 * Takes a pointer event through the item tree by recursion and keeps the outcome in a
 * MouseInputState. send_mouse_event_to_item pushes an item's entry before it visits the children,
 * and each refusal pops it again, so the item stack is the path from the root to the item being
 * asked. process_mouse_input builds a fresh state this way, then compares the old stack with the
 * new one to send exits. handle_mouse_grab walks the existing stack instead of hit testing, and
 * process_delayed_event grows a kept stack from the item that held the press back.
 */
#include "core/window/mouse_input.h"

#include "core/items/item_geometry.h"
#include "core/platform/window_adapter.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"

#include <algorithm>
#include <utility>

namespace korva {
namespace {

InputEventFilterResult filter_event(const ItemRc& item, const MouseEvent& event,
                                    WindowAdapter& window_adapter, MouseCursor& cursor) {
    const ItemRef self = item.borrow();
    return self.vtable()->input_event_filter_before_children(self, event, window_adapter, item,
                                                             cursor);
}

InputEventResult deliver_event(const ItemRc& item, const MouseEvent& event,
                               WindowAdapter& window_adapter, MouseCursor& cursor) {
    const ItemRef self = item.borrow();
    return self.vtable()->input_event(self, event, window_adapter, item, cursor);
}

void send_exit_event(const ItemRc& item, WindowAdapter& window_adapter, MouseCursor& cursor) {
    // The answer to an exit is dropped, so an item cannot take the grab or change the stack with
    // it.
    static_cast<void>(deliver_event(item, MouseEvent::exit(), window_adapter, cursor));
}

bool clips_children(const ItemRc& item) {
    const ItemRef self = item.borrow();
    return self.vtable()->clips_children(self);
}

// How a point relative to the item moves into its children's space: nowhere, unless the item
// has a children transform the renderer applies.
LogicalVector shift_into_children(const ItemRc& item, LogicalPoint relative) {
    std::optional<LogicalTransform> inverse = inverse_children_transform(item);
    if (!inverse || !supports_transformations(item)) {
        return {};
    }
    // Expressed as a vector because events can only be translated here. The vector holds for this
    // one point: an inverse that halves coordinates takes (40, 20) to (20, 10) and gives (-20,
    // -10).
    return inverse->transform_point(relative) - relative;
}

MouseEvent for_children_of(const ItemRc& item, MouseEvent relative) {
    // An event without a position passes through unchanged.
    if (std::optional<LogicalPoint> position = relative.position()) {
        relative.translate(shift_into_children(item, *position));
    }
    return relative;
}

bool on_stack(const MouseItemStack& stack, const ItemWeak& item) {
    return std::any_of(stack.begin(), stack.end(),
                       [&](const auto& entry) { return entry.first == item; });
}

// Items that asked to see the grabbed events first: those that answered
// ForwardAndInterceptGrab, and the one that held the press back, which forwarded it only to
// decide later whether the gesture is its own.
bool watches_grab(InputEventFilterResult answer) {
    return answer.kind() == InputEventFilterResult::Kind::ForwardAndInterceptGrab ||
           answer.kind() == InputEventFilterResult::Kind::DelayForwarding;
}

// Holds the press back; the timer forwards it unless something else happens first.
void hold_back(const MouseEvent& relative, const ItemRc& item, std::uint64_t millis,
               WindowAdapter& window_adapter, MouseInputState& state) {
    WindowInner& window = window_adapter.window().inner();
    // The event is kept in the space of the item's children, so process_delayed_event can hand it
    // to them without converting it again. A press held back earlier is replaced.
    DelayedMouseEvent& delayed =
        state.delayed.emplace(DelayedMouseEvent{Timer(), relative, item.downgrade()});
    // The callback captures only a weak reference to the adapter and finds the held press through
    // the window when it fires; once the adapter is gone it does nothing.
    delayed.timer.start_on(window.context(), TimerMode::SingleShot, Duration::from_millis(millis),
                           [weak = window.window_adapter_weak()] {
                               if (std::optional<Rc<WindowAdapter>> adapter = weak.upgrade()) {
                                   (*adapter)->window().inner().process_delayed_event();
                               }
                           });
}

// The item's own answer to the event, which is on top of the stack.
bool deliver_to_item(const MouseEvent& relative, const ItemRc& item, WindowAdapter& window_adapter,
                     MouseInputState& state) {
    switch (deliver_event(item, relative, window_adapter, state.cursor)) {
    case InputEventResult::EventIgnored:
        state.item_stack.pop_back();
        return false;
    case InputEventResult::EventAccepted:
        break;
    case InputEventResult::GrabMouse:
        // The item stays on top of the stack, which is how handle_mouse_grab later finds the
        // grabber.
        state.grabbed = true;
        break;
    case InputEventResult::StartDrag:
        // Dragging data between items is not supported; the event counts as taken.
        break;
    }
    // An item that takes an event itself while holding a press back has claimed the gesture:
    // the press is not forwarded to its children any more.
    if (state.delayed && state.delayed->item == item.downgrade()) {
        // Only the holder's own answer cancels the press; when a different item takes an event,
        // the press stays pending.
        state.delayed.reset();
    }
    return true;
}

bool offer_to_children(const MouseEvent& event, const ItemRc& item, WindowAdapter& window_adapter,
                       MouseInputState& state, bool ignore_delays) {
    // Siblings share one coordinate space, so each gets the same event and subtracts its own
    // origin. A child that refuses has removed its entries, so the next one starts with this item
    // on top of the stack again.
    for (std::optional<ItemRc> child = item.last_child(); child;
         child = child->previous_sibling()) {
        if (send_mouse_event_to_item(event, *child, window_adapter, state, ignore_delays)) {
            return true;
        }
    }
    return false;
}

// The items above depth give up the grab they may hold.
void cut_stack_after(std::size_t depth, WindowAdapter& window_adapter, MouseInputState& state) {
    // The entry at depth itself stays: with depth 1 and four entries, those at 2 and 3 get an exit
    // and two entries remain.
    for (std::size_t i = depth + 1; i < state.item_stack.size(); ++i) {
        if (std::optional<ItemRc> item = state.item_stack[i].first.upgrade()) {
            send_exit_event(*item, window_adapter, state.cursor);
        }
    }
    state.item_stack.erase(state.item_stack.begin() + static_cast<std::ptrdiff_t>(depth + 1),
                           state.item_stack.end());
}

} // namespace

bool send_mouse_event_to_item(const MouseEvent& event, const ItemRc& item,
                              WindowAdapter& window_adapter, MouseInputState& state,
                              bool ignore_delays) {
    const LogicalRect geometry = item.geometry();
    MouseEvent relative = event;
    relative.translate(-geometry.origin.to_vector());
    const std::optional<LogicalPoint> position = relative.position();
    // For an item of 100 by 50 at (10, 20), an event at (30, 40) becomes (20, 20) and is inside,
    // while (5, 40) becomes (-5, 20) and is not. Outside an item that does not clip, the children
    // are still searched, since they may stick out of it, but the item itself takes no part.
    const bool inside = position && LogicalRect::from_size(geometry.size).contains(*position);
    const InputEventFilterResult answer =
        inside || clips_children(item) ? filter_event(item, relative, window_adapter, state.cursor)
                                       : InputEventFilterResult::ForwardAndIgnore;
    // Pushed before the children are asked, so that their entries land above it. The answer is
    // stored with it because handle_mouse_grab consults it for later events.
    state.item_stack.emplace_back(item.downgrade(), answer);

    switch (answer.kind()) {
    case InputEventFilterResult::Kind::Intercept:
        return deliver_to_item(relative, item, window_adapter, state);
    case InputEventFilterResult::Kind::DelayForwarding:
        if (!ignore_delays) {
            hold_back(for_children_of(item, relative), item, answer.delay_milliseconds(),
                      window_adapter, state);
            // Counts as taken, which leaves this item on the stack, where process_delayed_event
            // looks for it.
            return true;
        }
        // While a held press is being forwarded, the item acts as for ForwardEvent: children
        // first, then itself. Otherwise a nested holder would delay the press a second time.
        break;
    case InputEventFilterResult::Kind::ForwardEvent:
    case InputEventFilterResult::Kind::ForwardAndIgnore:
    case InputEventFilterResult::Kind::ForwardAndInterceptGrab:
    case InputEventFilterResult::Kind::ForwardAndIgnoreRecorded:
        break;
    }

    if (offer_to_children(for_children_of(item, relative), item, window_adapter, state,
                          ignore_delays)) {
        return true;
    }
    switch (answer.kind()) {
    case InputEventFilterResult::Kind::ForwardAndIgnoreRecorded:
        // Reached only when no child took the event.
        state.ignored_items.push_back(item.downgrade());
        [[fallthrough]];
    case InputEventFilterResult::Kind::ForwardAndIgnore:
        state.item_stack.pop_back();
        return false;
    case InputEventFilterResult::Kind::ForwardEvent:
    case InputEventFilterResult::Kind::ForwardAndInterceptGrab:
    case InputEventFilterResult::Kind::Intercept:
    case InputEventFilterResult::Kind::DelayForwarding:
        break;
    }
    return deliver_to_item(relative, item, window_adapter, state);
}

std::optional<MouseEvent> handle_mouse_grab(const MouseEvent& event, WindowAdapter& window_adapter,
                                            MouseInputState& state) {
    if (!state.grabbed || state.item_stack.empty()) {
        return event;
    }
    // Down the stack from the root, the event relative to each item in turn; an ancestor that
    // watches the grab may take it over.
    MouseEvent in_parent = event;
    // Uses the offset stored by the dispatch that built the stack, so the positions match those of
    // its hit test.
    in_parent.translate(-state.offset.to_vector());
    std::optional<ItemRc> grabber;
    MouseEvent relative = in_parent;
    for (std::size_t depth = 0; depth < state.item_stack.size(); ++depth) {
        std::optional<ItemRc> item = state.item_stack[depth].first.upgrade();
        if (!item) {
            // The grabbing item or one of its ancestors is gone: the grab ends silently.
            state.grabbed = false;
            // The untouched event, still in window coordinates, is what a new hit test expects.
            return event;
        }
        relative = in_parent;
        relative.translate(-item->geometry().origin.to_vector());
        // Only an Intercept takes the grab over; with other answers the walk goes on. The items
        // above get their exit before the new grabber receives the event, and the shortened stack
        // makes it the grabber for later events too.
        if (watches_grab(state.item_stack[depth].second) &&
            filter_event(*item, relative, window_adapter, state.cursor) ==
                InputEventFilterResult::Intercept) {
            cut_stack_after(depth, window_adapter, state);
            grabber = std::move(item);
            break;
        }
        in_parent = for_children_of(*item, relative);
        // After the last round this is the top of the stack, and relative is already in its
        // coordinates.
        grabber = std::move(item);
    }

    // The grab has to be renewed with each event: even EventAccepted ends it.
    switch (deliver_event(*grabber, relative, window_adapter, state.cursor)) {
    case InputEventResult::GrabMouse:
        return std::nullopt;
    case InputEventResult::EventAccepted:
    case InputEventResult::EventIgnored:
        state.grabbed = false;
        if (std::optional<LogicalPoint> position = event.position()) {
            // Built from the original window position, not the relative one, because
            // process_mouse_input subtracts the offset itself.
            return MouseEvent::moved(*position, event.is_touch());
        }
        return std::nullopt;
    case InputEventResult::StartDrag:
        state.grabbed = false;
        return std::nullopt;
    }
    return std::nullopt;
}

void send_exit_events(const MouseInputState& old_state, MouseInputState& new_state,
                      std::optional<LogicalPoint> position, WindowAdapter& window_adapter) {
    // Exits put off during a held press are paid once none is pending. An item back on the new
    // stack is skipped, and the list is emptied either way.
    if (!new_state.delayed && !new_state.delayed_exit_items.empty()) {
        for (const ItemWeak& weak : new_state.delayed_exit_items) {
            std::optional<ItemRc> item = weak.upgrade();
            if (item && !on_stack(new_state.item_stack, weak)) {
                send_exit_event(*item, window_adapter, new_state.cursor);
            }
        }
        new_state.delayed_exit_items.clear();
    }

    std::optional<LogicalPoint> in_parent;
    // Without a position no item counts as inside, so every live item reached below gets an exit.
    if (position) {
        in_parent = *position - old_state.offset.to_vector();
    }
    bool clipped_away = false;
    for (std::size_t depth = 0; depth < old_state.item_stack.size(); ++depth) {
        const ItemWeak& weak = old_state.item_stack[depth].first;
        std::optional<ItemRc> item = weak.upgrade();
        if (!item) {
            // The remaining entries descend from this item, and their positions cannot be worked
            // out without its geometry.
            return;
        }
        const LogicalRect geometry = item->geometry();
        std::optional<LogicalPoint> relative;
        if (in_parent) {
            relative = *in_parent - geometry.origin.to_vector();
        }
        const bool inside = relative && LogicalRect::from_size(geometry.size).contains(*relative);
        // Both stacks are paths from the root, so an item is looked for at the same depth only.
        const bool still_there =
            depth < new_state.item_stack.size() && new_state.item_stack[depth].first == weak;
        // A child may contain the pointer and still be left, when an ancestor that clips does not
        // contain it.
        if (clipped_away || !inside) {
            send_exit_event(*item, window_adapter, new_state.cursor);
        } else if (!still_there) {
            if (new_state.delayed) {
                new_state.delayed_exit_items.push_back(weak);
            } else {
                send_exit_event(*item, window_adapter, new_state.cursor);
            }
        }
        // Set after the item's own test, so it affects only the entries deeper in the tree.
        if (!inside && clips_children(*item)) {
            clipped_away = true;
        }
        if (relative) {
            in_parent = *relative + shift_into_children(*item, *relative);
        }
    }
}

MouseInputState process_mouse_input(const ItemTreeRc& root, const MouseEvent& event,
                                    LogicalPoint offset, WindowAdapter& window_adapter,
                                    MouseInputState previous) {
    // The previous grab flag is not carried over; an item that answers GrabMouse during this
    // dispatch sets it.
    MouseInputState state;
    // Moving from an optional leaves it engaged, so the exchange is what empties the old state.
    state.delayed = std::exchange(previous.delayed, std::nullopt);
    state.delayed_exit_items = std::move(previous.delayed_exit_items);
    // Two vectors alternate between the states: the spare one becomes the new stack, and the old
    // stack, once compared, becomes the next spare. Clearing keeps their capacity.
    state.item_stack = std::move(previous.spare_item_stack);
    state.item_stack.clear();
    state.ignored_items = std::move(previous.ignored_items);
    state.ignored_items.clear();
    state.offset = offset;

    MouseEvent in_tree = event;
    in_tree.translate(-offset.to_vector());
    send_mouse_event_to_item(in_tree, ItemRc::new_root(root), window_adapter, state, false);
    // Needs the finished new stack and the old one still filled, so it stands between the dispatch
    // and the clearing. The position stays in window coordinates because the old state's offset is
    // subtracted inside.
    send_exit_events(previous, state, event.position(), window_adapter);

    previous.item_stack.clear();
    state.spare_item_stack = std::move(previous.item_stack);
    return state;
}

MouseInputState process_delayed_event(WindowAdapter& window_adapter, MouseInputState state) {
    if (!state.delayed) {
        return state;
    }
    // Destroyed on the way out: its timer may be the one running this.
    const DelayedMouseEvent delayed = std::move(*state.delayed);
    // The moved-from optional is still engaged; without the reset the press would count as pending
    // while it is being forwarded.
    state.delayed.reset();
    std::optional<ItemRc> item = delayed.item.upgrade();
    if (!item) {
        return MouseInputState{};
    }
    auto held_at = std::find_if(state.item_stack.begin(), state.item_stack.end(),
                                [&](const auto& entry) { return entry.first == delayed.item; });
    if (held_at == state.item_stack.end()) {
        // The pointer has gone elsewhere since; the press is dropped.
        return state;
    }
    // What the items above it received since the press is overtaken by the press itself; they
    // are owed an exit unless the press reaches them again.
    for (auto above = held_at + 1; above != state.item_stack.end(); ++above) {
        state.delayed_exit_items.push_back(above->first);
    }
    // Leaves the holder on top, so that the entries of the children that take the press follow it
    // and the stack remains one path.
    state.item_stack.erase(held_at + 1, state.item_stack.end());
    // A grab belonged to the top of the stack before it was cut; the forwarded press may start a
    // new one.
    state.grabbed = false;
    // The holder itself is not offered the press. If no child takes it, the stack simply ends at
    // the holder.
    offer_to_children(delayed.event, *item, window_adapter, state, true);
    return state;
}

} // namespace korva
