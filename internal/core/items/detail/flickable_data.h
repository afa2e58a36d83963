// The gesture state of a flickable, kept on the heap beside the item: the press that started
// the current gesture, where the pointer was, and whether the flickable has taken the gesture.
#pragma once

#include "core/animations/instant.h"
#include "core/geometry/lengths.h"

#include <cstdint>
#include <optional>

namespace korva {

enum class FlickableCaptureState : std::uint8_t {
    // The flickable has taken the gesture over and moves its content.
    Dragging = 0,
    ScrollGesture = 1,
    Idle = 2,
};

struct FlickableData {
    // The animation tick of the press that started the current gesture.
    std::optional<Instant> pressed_time;
    LogicalPoint pressed_pos;
    LogicalPoint last_pos;
    FlickableCaptureState capture_state = FlickableCaptureState::Idle;
};

} // namespace korva
