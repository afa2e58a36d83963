// The arguments of a touch area's pointer callbacks: PointerEvent for presses, releases, moves
// and cancels, PointerScrollEvent for the wheel, whose handler answers with an EventResult.
#pragma once

#include "core/input/key_event.h"
#include "core/input/mouse_event.h"

#include <cstdint>

namespace korva {

enum class PointerEventKind : std::uint8_t {
    Cancel = 0,
    Down = 1,
    Up = 2,
    Move = 3,
};

struct PointerEvent {
    PointerEventButton button = PointerEventButton::Other;
    PointerEventKind kind = PointerEventKind::Cancel;
    KeyboardModifiers modifiers;
    bool is_touch = false;

    friend constexpr bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

struct PointerScrollEvent {
    float delta_x = 0;
    float delta_y = 0;
    KeyboardModifiers modifiers;

    friend constexpr bool operator==(const PointerScrollEvent&,
                                     const PointerScrollEvent&) = default;
};

// Whether a handler took the event; a callback without handler rejects it.
enum class EventResult : std::uint8_t {
    Reject = 0,
    Accept = 1,
};

} // namespace korva
