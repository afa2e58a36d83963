// Pointer dispatch over one item tree. Hit testing goes from the root down: each item under the
// pointer (or clipping its children) first filters the event before its children see it, then
// the children are offered it top-most first, then, unless the filter said otherwise, the item
// itself. The chain of items that took the event is the new state's item stack. An item that
// answers GrabMouse receives every following event directly until it answers otherwise, while
// the ancestors that asked to may still take the grab over. An ancestor may hold a press back
// until it has seen whether the pointer moves (DelayForwarding); a timer, or the release,
// forwards it to the children later.
//
// Positions handed in are in window coordinates; each item is given the event relative to its
// own top-left corner.
#pragma once

#include "core/geometry/lengths.h"
#include "core/input/mouse_event.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/window/mouse_input_state.h"

#include <optional>

namespace korva {

class WindowAdapter;

// Dispatches the event to the tree whose root lies at offset in the window, and sends exit
// events to the items of the previous state that the pointer left. The new state keeps the
// previous one's held-back press and its items owed an exit.
MouseInputState process_mouse_input(const ItemTreeRc& root, const MouseEvent& event,
                                    LogicalPoint offset, WindowAdapter& window_adapter,
                                    MouseInputState previous);

// Offers the event, relative to the item's parent, to the item and its subtree; true when an
// item took it (or held it back). ignore_delays forwards a press that would be held back.
bool send_mouse_event_to_item(const MouseEvent& event, const ItemRc& item,
                              WindowAdapter& window_adapter, MouseInputState& state,
                              bool ignore_delays);

// Gives the event to the item holding the grab, if one does. Returns the event left for hit
// testing: the event itself when nothing holds the grab (or the grabber is gone), a move at
// the same place when the grab has just ended (so that hover follows the pointer again), none
// when the grab consumed it.
std::optional<MouseEvent> handle_mouse_grab(const MouseEvent& event, WindowAdapter& window_adapter,
                                            MouseInputState& state);

// Exit events for the items of old_state that the pointer (at position in the window, none
// when it left the window) is no longer over. While a press is held back, items that are
// merely no longer on the stack wait in new_state's delayed_exit_items instead; they receive
// their exit once it has been forwarded, unless the pointer is over them again.
void send_exit_events(const MouseInputState& old_state, MouseInputState& new_state,
                      std::optional<LogicalPoint> position, WindowAdapter& window_adapter);

// Forwards the held-back press to the children of the item that held it back. An item that is
// gone resets the state.
MouseInputState process_delayed_event(WindowAdapter& window_adapter, MouseInputState state);

} // namespace korva
