/*
 * Checks that MouseEvent, one type for many kinds of pointer input, keeps the values given to its
 * factory functions. The first test runs over a table of events to verify position() and
 * translate(), and the second reads the values that belong to particular kinds.
 */
#include "core/input/mouse_event.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// The exit event has no position, so position() is empty and translate() must leave it that way
// instead of inventing one.
TEST(MouseEvent, EveryKindButTheExitHasAPosition) {
    const LogicalPoint p{3, 4};
    const struct {
        MouseEvent event;
        std::optional<LogicalPoint> position;
    } cases[] = {
        {MouseEvent::pressed(p, PointerEventButton::Left, 2, true), p},
        {MouseEvent::released(p, PointerEventButton::Left, 2, true), p},
        {MouseEvent::moved(p, false), p},
        {MouseEvent::wheel(p, 1, -2), p},
        {MouseEvent::drag_move(DropEvent{.position = p}), p},
        {MouseEvent::drop(DropEvent{.position = p}), p},
        {MouseEvent::pinch_gesture(p, 0.5f), p},
        {MouseEvent::rotation_gesture(p, 15), p},
        {MouseEvent::exit(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event.kind()));
        EXPECT_EQ(c.event.position(), c.position);
        // translate() changes the event in place, so it works on a copy. Here (3, 4) moved by
        // (−10, 20) gives (−7, 24).
        MouseEvent moved = c.event;
        moved.translate({-10, 20});
        EXPECT_EQ(moved.position(),
                  c.position ? std::optional<LogicalPoint>(LogicalPoint{-7, 24}) : std::nullopt);
        // Moving an event must not turn it into another kind.
        EXPECT_EQ(moved.kind(), c.event.kind());
    }
}

TEST(MouseEvent, KindsCarryTheirOwnValues) {
    const MouseEvent press = MouseEvent::pressed({0, 0}, PointerEventButton::Left, 2, true);
    EXPECT_EQ(press.button(), PointerEventButton::Left);
    EXPECT_EQ(press.click_count(), 2);
    EXPECT_TRUE(press.is_touch());
    const MouseEvent wheel = MouseEvent::wheel({0, 0}, 1.5f, -2);
    // Fractional and negative scroll amounts must survive unchanged, with x and y kept apart.
    EXPECT_EQ(wheel.delta_x(), 1.5f);
    EXPECT_EQ(wheel.delta_y(), -2);
    EXPECT_FALSE(wheel.is_touch());
    const MouseEvent drop =
        MouseEvent::drop(DropEvent{SharedString("text/plain"), SharedString("job"), {1, 2}});
    EXPECT_EQ(drop.drop_event().data, "job");
    EXPECT_EQ(drop.drop_event().mime_type, "text/plain");
}

} // namespace
} // namespace korva
