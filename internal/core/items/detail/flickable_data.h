// The gesture state of a flickable, kept on the heap beside the item: the press that started
// the current gesture, where the pointer was, whether the flickable has taken the gesture, the
// last movements for the speed of a flick, and the tracker that keeps the content inside its
// bounds.
#pragma once

#include "core/animations/instant.h"
#include "core/geometry/lengths.h"
#include "core/items/velocity_ring_buffer.h"
#include "core/properties/change_tracker.h"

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
    VelocityRingBuffer<5> velocity;
    // Puts the content back inside its bounds when they change under it (the content shrank).
    ChangeTracker bounds_tracker;
};

} // namespace korva
