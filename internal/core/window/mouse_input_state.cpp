/*
 * Numbers quick successive clicks by comparing each press with the one remembered in ClickState,
 * and returns a copy of the event carrying the count; a release repeats the count of the latest
 * press.
 */
#include "core/window/mouse_input_state.h"

#include "core/platform/korva_context.h"

namespace korva {

MouseEvent ClickState::check_repeat(const MouseEvent& event, const KorvaContext& context) {
    MouseEvent counted = event;
    switch (event.kind()) {
    case MouseEventKind::Pressed: {
        const Instant now = context.platform().duration_since_start().as_millis();
        const LogicalPoint at = *event.position();
        const LogicalVector apart = at - position;
        // Distance is compared squared, with a limit of 10: a step of (6, 7) gives 85 and repeats,
        // (6, 8) gives 100 and does not. The first press finds no time and starts at 0.
        const bool repeated =
            time && now - *time < context.platform().click_interval().as_millis() &&
            event.button() == button && apart.x * apart.x + apart.y * apart.y < 100;
        // Each press is compared with the one before it, so a series of quick clicks keeps
        // counting.
        click_count = repeated ? static_cast<std::uint8_t>(click_count + 1) : 0;
        time = now;
        position = at;
        button = event.button();
        counted.set_click_count(click_count);
        break;
    }
    case MouseEventKind::Released:
        counted.set_click_count(click_count);
        break;
    case MouseEventKind::Moved:
    case MouseEventKind::Wheel:
    case MouseEventKind::DragMove:
    case MouseEventKind::Drop:
    case MouseEventKind::PinchGesture:
    case MouseEventKind::RotationGesture:
    case MouseEventKind::Exit:
        break;
    }
    return counted;
}

} // namespace korva
