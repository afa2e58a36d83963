/*
 * Turns one optional finger position per pass into pointer events. A position that appears is a
 * press, one that stays is a move, and one that goes is a release followed by an exit. A separate
 * function maps the controller's raw point to a logical position.
 */
#include "board/touch_events.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace korva {
namespace {

using Sample = std::optional<LogicalPosition>;
using Press = WindowEvent::PointerPressed;
using Move = WindowEvent::PointerMoved;
using Release = WindowEvent::PointerReleased;
using Exit = WindowEvent::PointerExited;

// One TouchEvents serves the whole sequence, since what a sample means depends on the pass before
// it.
std::vector<WindowEvent> events_for(std::initializer_list<Sample> passes) {
    TouchEvents touch;
    std::vector<WindowEvent> events;
    for (const Sample& sample : passes) {
        for (const WindowEvent& event : touch.next_pass(sample)) {
            events.push_back(event);
        }
    }
    return events;
}

WindowEvent event(auto kind) {
    return WindowEvent{kind};
}

TEST(TouchEventsTest, AOnePassTouchGivesPressReleaseAndExitAtThePressPosition) {
    const LogicalPosition at{120, 40};
    EXPECT_EQ(events_for({std::nullopt, at, std::nullopt, std::nullopt}),
              (std::vector{event(Press{at}), event(Release{at}), event(Exit{})}));
}

TEST(TouchEventsTest, AMovingFingerGivesOneMovePerPassAndReleasesWhereItWasLast) {
    const LogicalPosition a{10, 10}, b{12, 10}, c{15, 11};
    // The second c still gives a move: equal positions are not merged.
    EXPECT_EQ(events_for({a, b, c, c, std::nullopt}),
              (std::vector{event(Press{a}), event(Move{b}), event(Move{c}), event(Move{c}),
                           event(Release{c}), event(Exit{})}));
}

TEST(TouchEventsTest, NoFingerNoEvents) {
    EXPECT_TRUE(events_for({std::nullopt, std::nullopt}).empty());
}

TEST(TouchEventsTest, TheControllersAxesAreTransposedAndScaled) {
    // The raw 10 becomes x and the raw 200 becomes y; scale 2 then halves both.
    EXPECT_EQ(touch_position(TouchPoint{200, 10}, 1.0f), (LogicalPosition{10, 200}));
    EXPECT_EQ(touch_position(TouchPoint{200, 10}, 2.0f), (LogicalPosition{5, 100}));
}

} // namespace
} // namespace korva
