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

// A press held back by an item's DelayForwarding answer, and the timer that releases it.
struct DelayedMouseEvent {
    Timer timer;
    MouseEvent event;
};

struct MouseInputState {
    // From the root to the item that received the last event, with each item's filter answer.
    std::vector<std::pair<ItemWeak, InputEventFilterResult>> item_stack;
    // The last item of item_stack holds the grab.
    bool grabbed = false;
    std::optional<DelayedMouseEvent> delayed;
    std::vector<ItemWeak> delayed_exit_items;
    std::vector<ItemWeak> ignored_items;
    // Where the item tree that received the event lies in the window (an embedded popup's
    // position).
    LogicalPoint offset;
    MouseCursor cursor;
};

// The last press, for counting double and triple clicks.
struct ClickState {
    Instant time = 0;
    LogicalPoint position;
    PointerEventButton button = PointerEventButton::Other;
    std::uint8_t click_count = 0;
};

} // namespace korva
