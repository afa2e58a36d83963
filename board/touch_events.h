// TouchEvents: turns the touch controller's sample of each loop pass into the window's pointer
// events. A new contact is a press, a continuing one a move to its new position, and a lifted
// one a release at the last known position followed by an exit, so hover states end with the
// finger. The state is the one remembered across passes: whether the panel was touched in the
// previous pass and where.
#pragma once

#include "board/board_hardware.h"
#include "core/geometry/lengths.h"
#include "core/window/window_event.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace korva {

// The display position of a controller point: the controller's axes are transposed against the
// display's, so the display x is the controller's y and the display y its x. Logical coordinates
// divide by the window's scale factor.
inline LogicalPosition touch_position(TouchPoint point, float scale_factor) {
    return LogicalPosition{static_cast<float>(point.y) / scale_factor,
                           static_cast<float>(point.x) / scale_factor};
}

class TouchEvents {
public:
    // The events of a pass in which the finger is at `touch`, or lifted. At most two.
    std::span<const WindowEvent> next_pass(std::optional<LogicalPosition> touch) {
        count_ = 0;
        if (touch.has_value()) {
            if (touched_) {
                push(WindowEvent{WindowEvent::PointerMoved{*touch}});
            } else {
                push(WindowEvent{WindowEvent::PointerPressed{*touch, PointerEventButton::Left}});
            }
            last_ = *touch;
        } else if (touched_) {
            push(WindowEvent{WindowEvent::PointerReleased{last_, PointerEventButton::Left}});
            push(WindowEvent{WindowEvent::PointerExited{}});
        }
        touched_ = touch.has_value();
        return {events_.data(), count_};
    }

private:
    void push(WindowEvent event) { events_[count_++] = std::move(event); }

    std::array<WindowEvent, 2> events_{WindowEvent{WindowEvent::PointerExited{}},
                                       WindowEvent{WindowEvent::PointerExited{}}};
    std::size_t count_ = 0;
    bool touched_ = false;
    LogicalPosition last_;
};

} // namespace korva
