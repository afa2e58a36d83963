// The pointer-input state a window keeps between events: the chain of items that received the
// last event, the grab, a press held back until an ancestor has decided whether it starts a
// drag, items owed an exit event, and the count of repeated clicks. Pointer dispatch takes the
// state out of the window for each event and puts the new one back.
#pragma once

#include "core/animations/instant.h"
#include "core/geometry/lengths.h"
#include "core/input/input_event_result.h"
#include "core/input/mouse_cursor.h"
#include "core/input/mouse_event.h"
#include "core/item_tree/item_rc.h"
#include "core/platform/timer.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace korva {

class KorvaContext;

// A press held back by an item's DelayForwarding answer, and the timer that releases it.
struct DelayedMouseEvent {
    Timer timer;
    // Relative to the item that held it back, as that item's children are offered it.
    MouseEvent event;
    ItemWeak item;
};

using MouseItemStack = std::vector<std::pair<ItemWeak, InputEventFilterResult>>;

struct MouseInputState {
    // From the root to the item that received the last event, with each item's filter answer.
    MouseItemStack item_stack;
    // The last item of item_stack holds the grab.
    bool grabbed = false;
    std::optional<DelayedMouseEvent> delayed;
    std::vector<ItemWeak> delayed_exit_items;
    std::vector<ItemWeak> ignored_items;
    // Where the item tree that received the event lies in the window (an embedded popup's
    // position).
    LogicalPoint offset;
    MouseCursor cursor;
    // The item stack of the state before, emptied: the next state builds its stack there, so
    // that dispatching allocates nothing once the stacks have grown.
    MouseItemStack spare_item_stack;
};

// The last press, for counting double and triple clicks.
struct ClickState {
    // Milliseconds since start; none before the first press.
    std::optional<Instant> time;
    LogicalPoint position;
    PointerEventButton button = PointerEventButton::Other;
    std::uint8_t click_count = 0;

    // Fills in the click count: a press closer than 10 logical pixels to the previous one,
    // with the same button and within the platform's click interval, counts one more; any
    // other press starts again at 0. A release carries the count of its press; other events
    // are unchanged.
    MouseEvent check_repeat(const MouseEvent& event, const KorvaContext& context);
};

} // namespace korva
