/*
 * Checks how a flickable turns reveal requests, presses, moves and the wheel into a content
 * offset. The offset runs from 0 at the content's start down to viewport size minus content size,
 * so scrolling down makes content_y more negative. The filter gets an event before the children
 * do, decides whether they see it and records a press; input then moves the content from that
 * record. Both work on the same FlickableData, so a drag has to begin with a press through the
 * filter.
 */
#include "core/animations/animation_driver.h"
#include "core/items/detail/flickable_data.h"
#include "core/items/flickable.h"
#include "support/animation_clock.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

using testing::WindowScene;

// The scene's flickable: an 80 × 40 viewport onto 80 × 200 of content.
class FlickableTest : public ::testing::Test {
protected:
    // The rectangle goes to index 4 because self() names the flickable as item 4 of the scene. The
    // content is exactly as wide as the viewport, so by default it scrolls vertically alone, with
    // content_y between 40 - 200 = -160 and 0. Tests that need the other axis widen the content
    // first.
    FlickableTest() {
        scene->geometry[4] = LogicalRect{{5, 5}, {80, 40}};
        flickable().content_width.set(LogicalLength(80));
        flickable().content_height.set(LogicalLength(200));
    }

    Flickable& flickable() { return scene->flickable; }
    ItemRc self() const { return ItemRc(scene, 4); }
    void reveal(LogicalPoint first, LogicalPoint second) {
        flickable().reveal_points(self(), first, second);
    }
    InputEventFilterResult filter(const MouseEvent& event) {
        return flickable().input_event_filter_before_children(event, *adapter, self(), cursor);
    }
    InputEventResult input(const MouseEvent& event) {
        return flickable().input_event(event, *adapter, self(), cursor);
    }
    // The flickable's internal record of the gesture (press time, press position, capture state),
    // read directly so that tests can check what the filter and input leave behind.
    FlickableData& state() { return flickable().data->get_unchecked(); }

    testing::WindowSceneRc scene = make_root_component<WindowScene>();
    Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
    MouseCursor cursor;
    testing::AnimationClock clock;
};

// The last argument marks the event as touch. Touch pans whenever the flickable is interactive,
// while a mouse press also needs mouse_drag_pan_enabled.
MouseEvent touch_press(LogicalPoint at, PointerEventButton button = PointerEventButton::Left) {
    return MouseEvent::pressed(at, button, 0, true);
}

TEST_F(FlickableTest, RevealingScrollsAsLittleAsNeeded) {
    // An offset of y shows the content from -y to -y + 40. Revealing 100 to 110 from offset 0
    // lines up the bottoms: 40 - 110 = -70. Revealing 190 to 230 would want -190 and is held at
    // the end, -160; revealing -20 to -10 would want 20 and is held at 0.
    const struct {
        float content_y;
        float top;
        float bottom;
        float revealed_y;
    } cases[] = {
        {0, 10, 20, 0},      // already shown
        {0, 100, 110, -70},  // below: its bottom at the viewport's bottom
        {-100, 10, 20, -10}, // above: its top at the viewport's top
        {-30, 30, 70, -30},  // exactly shown
        {0, 50, 150, -50},   // taller than the viewport: its top
        {0, 190, 230, -160}, // past the content's end: the end
        {-50, -20, -10, 0},  // before the content's start: the start
        {0, 110, 100, -70},  // the points in either order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        flickable().content_y.set(LogicalLength(c.content_y));
        // Both x values lie within the 80 already shown, so the horizontal offset must not move.
        reveal({10, c.top}, {20, c.bottom});
        EXPECT_EQ(flickable().content_y.get(), LogicalLength(c.revealed_y));
        EXPECT_EQ(flickable().content_x.get(), LogicalLength(0));
    }
}

TEST_F(FlickableTest, RevealingWorksAlongBothAxes) {
    flickable().content_width.set(LogicalLength(300));
    // Each axis is solved on its own: 80 - 270 = -190 across, within the new range of -220 to 0,
    // and 40 - 110 = -70 down.
    reveal({250, 100}, {270, 110});
    EXPECT_EQ(flickable().content_x.get(), LogicalLength(-190));
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(-70));
}

TEST_F(FlickableTest, ContentSmallerThanTheViewportNeverScrolls) {
    flickable().content_height.set(LogicalLength(20));
    // Lining up the bottoms would give 40 - 60 = -20, and viewport minus content is a positive 20.
    // Neither may be used: the offset of content that fits is 0.
    reveal({10, 30}, {20, 60});
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(0));
}

TEST_F(FlickableTest, RevealingWhatIsShownKeepsTheBindings) {
    Property<LogicalLength> source{LogicalLength(-10)};
    flickable().content_y.set_binding([&source] { return source.get(); });
    // At offset -10 the viewport shows 10 to 50, so 20 to 30 needs no scrolling and content_y must
    // not be written. The change of source below reaches content_y only while its binding is still
    // in place.
    reveal({10, 20}, {20, 30});
    source.set(LogicalLength(-20));
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(-20));
}

TEST_F(FlickableTest, PanningNeedsAnInteractiveFlickable) {
    // The two flags of each row are interactive and mouse_drag_pan. The wheel is accepted without
    // either; an exit follows interactive alone, even with mouse panning on.
    const struct {
        const char* what;
        MouseEvent event;
        bool interactive;
        bool mouse_drag_pan;
        bool accepted;
    } cases[] = {
        {"a touch press", touch_press({1, 1}), true, false, true},
        {"a mouse press", MouseEvent::pressed({1, 1}, PointerEventButton::Left, 0, false), true,
         false, false},
        {"a mouse move with mouse panning", MouseEvent::moved({1, 1}, false), true, true, true},
        {"a touch release, not interactive",
         MouseEvent::released({1, 1}, PointerEventButton::Left, 0, true), false, true, false},
        {"the wheel, not interactive", MouseEvent::wheel({1, 1}, 0, 1), false, false, true},
        {"an exit", MouseEvent::exit(), true, false, true},
        {"an exit, not interactive", MouseEvent::exit(), false, true, false},
        {"a gesture", MouseEvent::pinch_gesture({1, 1}, 2), true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        flickable().interactive.set(c.interactive);
        flickable().mouse_drag_pan_enabled.set(c.mouse_drag_pan);
        EXPECT_EQ(flickable().accepts_pan_event(c.event), c.accepted);
    }
}

TEST_F(FlickableTest, OnlyMoreThanEightPixelsAlongAScrollableAxisCapture) {
    const LogicalSize viewport{80, 40};
    // The limit is strict: 8 does not capture, 8.01 does, in either direction. The last row moves
    // about 11.3 in a straight line and still does not capture, because each axis is judged by
    // itself.
    const struct {
        LogicalVector delta;
        float content_x;
        bool captures;
    } cases[] = {
        {{0, 8}, 0, false},    {{0, -8.01f}, 0, true},
        {{0, 9}, 0, true},     {{9, 0}, 0, false}, // not wider than the viewport
        {{9, 0}, -1, true},                        // but not at its start either
        {{-8, -8}, -1, false},
    };
    for (const auto& c : cases) {
        // Folds both components into one number for the failure message: {9, 0} shows as 900, {-8,
        // -8} as -808.
        SCOPED_TRACE(c.delta.x * 100 + c.delta.y);
        flickable().content_x.set(LogicalLength(c.content_x));
        EXPECT_EQ(flickable().should_capture_mouse_direction(c.delta, viewport), c.captures);
    }
}

TEST_F(FlickableTest, TheContentStaysWithinItsEdges) {
    flickable().content_width.set(LogicalLength(100));
    const LogicalSize viewport{80, 40};
    // With the width at 100 the offset may reach 80 - 100 = -20 across and 40 - 200 = -160 down. A
    // point within that range comes back unchanged; the others are clamped on each axis.
    const struct {
        LogicalPoint wanted;
        LogicalPoint allowed;
    } cases[] = {
        {{-10, -100}, {-10, -100}},
        {{5, 3}, {0, 0}},
        {{-30, -170}, {-20, -160}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flickable().ensure_in_bound(c.wanted, viewport), c.allowed);
    }
    // Content of 10 in a viewport of 40 would put the far edge at +30. The range collapses to 0
    // instead, so -5 is pulled back to the start.
    flickable().content_height.set(LogicalLength(10));
    EXPECT_EQ(flickable().ensure_in_bound({0, -5}, viewport), (LogicalPoint{0, 0}));
}

TEST_F(FlickableTest, AFlickBackwardsStopsAtTheFarEdgeWhereverItIsThen) {
    // The sign of the y component picks the far edge. The limits are read through get() and follow
    // the content: -160 at first, -60 once it shrinks to 100, and 0 once it fits. Across, both
    // edges are 0 because the content is as wide as the viewport.
    auto [limit_x, limit_y] = flickable().flick_limits({300, -300}, self());
    EXPECT_EQ(limit_x->get(), LogicalLength(0));
    EXPECT_EQ(limit_y->get(), LogicalLength(40 - 200));
    flickable().content_height.set(LogicalLength(100));
    EXPECT_EQ(limit_y->get(), LogicalLength(40 - 100));
    flickable().content_height.set(LogicalLength(10));
    EXPECT_EQ(limit_y->get(), LogicalLength(0));
}

TEST_F(FlickableTest, TheFilterHoldsAPressOnScrollableContentBack) {
    flickable().interactive.set(true);
    Property<LogicalLength> source{LogicalLength(-10)};
    flickable().content_y.set_binding([&source] { return source.get(); });
    // A press on content that can scroll is kept from the children for a delay of 100, which
    // leaves time to see whether it becomes a drag.
    EXPECT_EQ(filter(touch_press({10, 10})), InputEventFilterResult::delay_forwarding(100));
    EXPECT_EQ(state().pressed_time, current_tick());
    EXPECT_EQ(state().pressed_pos, (LogicalPoint{10, 10}));
    EXPECT_FALSE(flickable().content_y.handle().has_binding()) << "the user's scrolling wins";
    // 5 pixels from the press stay under the limit of 8, so the children still get the move; 9
    // pixels on the next line exceed it and the flickable takes the gesture.
    EXPECT_EQ(filter(MouseEvent::moved({10, 15}, true)),
              InputEventFilterResult::ForwardAndInterceptGrab);
    EXPECT_EQ(filter(MouseEvent::moved({10, 19}, true)), InputEventFilterResult::Intercept);
    // The same 9-pixel move is put to the filter again, now 501 after the press. Intercepting it
    // before did not end the press, so the elapsed time alone changes the answer.
    clock.at(501);
    EXPECT_EQ(filter(MouseEvent::moved({10, 19}, true)),
              InputEventFilterResult::ForwardAndInterceptGrab)
        << "too late to take the gesture";
    EXPECT_EQ(filter(MouseEvent::released({10, 19}, PointerEventButton::Left, 0, true)),
              InputEventFilterResult::ForwardEvent);
    // The release clears the recorded press; otherwise later moves would be measured from a finger
    // that is gone.
    EXPECT_FALSE(state().pressed_time);
}

TEST_F(FlickableTest, TheFilterAnswersByKind) {
    flickable().interactive.set(true);
    // The rows run in order on one flickable, so none of them may leave a press behind: the rows
    // after it would then be judged as part of a drag.
    const struct {
        const char* what;
        MouseEvent event;
        InputEventFilterResult answer;
    } cases[] = {
        {"outside, no press in progress", MouseEvent::moved({100, 10}, true),
         InputEventFilterResult::Intercept},
        {"a move without a press", MouseEvent::moved({10, 10}, true),
         InputEventFilterResult::ForwardEvent},
        {"another button", touch_press({10, 10}, PointerEventButton::Right),
         InputEventFilterResult::ForwardAndIgnore},
        {"a mouse press", MouseEvent::pressed({10, 10}, PointerEventButton::Left, 0, false),
         InputEventFilterResult::ForwardAndIgnore},
        {"the wheel", MouseEvent::wheel({10, 10}, 0, 4), InputEventFilterResult::ForwardEvent},
        {"a drag", MouseEvent::drag_move(DropEvent{.position = {10, 10}}),
         InputEventFilterResult::ForwardAndIgnore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filter(c.event), c.answer);
    }
    // Now the content equals the viewport on both axes. The touch press that would otherwise be
    // delayed goes straight to the children.
    flickable().content_height.set(LogicalLength(40));
    EXPECT_EQ(filter(touch_press({10, 10})), InputEventFilterResult::ForwardAndIgnore)
        << "nothing to scroll";
}

TEST_F(FlickableTest, DraggingMovesTheContentWithinItsEdges) {
    flickable().interactive.set(true);
    int flicked = 0;
    flickable().flicked.set_handler([&flicked](const std::tuple<>&) { ++flicked; });
    // Sent through the filter, which records the starting point at y = 30 that the moves below are
    // measured from.
    filter(touch_press({10, 30}));
    // 5 pixels: accepted but not yet a drag, so the content stays put.
    EXPECT_EQ(input(MouseEvent::moved({10, 25}, true)), InputEventResult::EventAccepted);
    // 20 pixels start the drag. The content follows the whole distance from the press, 10 - 30 =
    // -20; the 8 pixels of the limit are not taken off.
    EXPECT_EQ(input(MouseEvent::moved({10, 10}, true)), InputEventResult::GrabMouse);
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(-20));
    // Once dragging, every move counts.
    EXPECT_EQ(input(MouseEvent::moved({10, 9}, true)), InputEventResult::GrabMouse);
    // -400 - 30 = -430 is clamped to -160. The move to -500 after it still grabs the mouse but
    // finds the content at its edge already, so flicked is not raised a fourth time.
    EXPECT_EQ(input(MouseEvent::moved({10, -400}, true)), InputEventResult::GrabMouse);
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(40 - 200));
    EXPECT_EQ(input(MouseEvent::moved({10, -500}, true)), InputEventResult::GrabMouse);
    EXPECT_EQ(flicked, 3) << "only moves that moved the content";
    // Leaving ends the drag without a release, and the move after it is ignored because no press
    // is in progress.
    EXPECT_EQ(input(MouseEvent::exit()), InputEventResult::EventAccepted);
    EXPECT_EQ(state().capture_state, FlickableCaptureState::Idle);
    EXPECT_EQ(input(MouseEvent::moved({10, 10}, true)), InputEventResult::EventIgnored);
}

// Only the window's own interface can send a position that is not a number, but a drag there
// must leave the content where it was and let the flick that follows come to rest.
TEST_F(FlickableTest, AMoveToAPositionThatIsNoNumberLeavesTheContentWhereItIs) {
    flickable().interactive.set(true);
    const float infinity = std::numeric_limits<float>::infinity();
    const LogicalPoint nowhere[] = {{10, infinity},
                                    {10, -infinity},
                                    {infinity, 10},
                                    {10, std::numeric_limits<float>::quiet_NaN()}};
    // Carried across the rounds so that the clock does not run backwards between them.
    Instant t = 0;
    for (const LogicalPoint at : nowhere) {
        // Undoes the previous round's flick, which leaves the content somewhere else.
        flickable().content_y.set(LogicalLength(0));
        clock.at(t += 10);
        filter(touch_press({10, 30}));
        input(touch_press({10, 30}));
        clock.at(t += 10);
        input(MouseEvent::moved({10, 10}, true));
        EXPECT_EQ(flickable().content_y.get(), LogicalLength(-20));
        clock.at(t += 10);
        input(MouseEvent::moved(at, true));
        EXPECT_EQ(flickable().content_y.get(), LogicalLength(-20)) << at.x << ", " << at.y;
        clock.at(t += 10);
        // Still measured from the press at 30: 5 - 30 = -25. The move before it must not have
        // shifted that starting point or left a value in the content's position that spoils later
        // sums.
        input(MouseEvent::moved({10, 5}, true));
        EXPECT_EQ(flickable().content_y.get(), LogicalLength(-25)) << at.x << ", " << at.y;
        // Letting go starts a flick whose speed comes from the recorded moves, the odd one among
        // them.
        input(MouseEvent::released({10, 5}, PointerEventButton::Left, 1, true));
        // The flick comes to rest within the content.
        clock.at(t += 10'000);
        const float rest = flickable().content_y.get().get();
        EXPECT_TRUE(std::isfinite(rest)) << at.x << ", " << at.y;
        // At rest means that more time changes nothing: the offset is read again 1000 later and
        // must be exactly the same. A value that is not a number would fail this comparison too.
        clock.at(t += 1000);
        EXPECT_EQ(flickable().content_y.get().get(), rest) << at.x << ", " << at.y;
        EXPECT_EQ(flickable().content_x.get(), LogicalLength(0));
    }
}

TEST_F(FlickableTest, TheWheelScrollsAtOnce) {
    // The flickable is not made interactive here and the clock does not advance: the wheel's -30
    // is added to the offset directly, without a drag or an animation. At x = 100 the pointer is
    // past the 80 wide viewport, so the event is left to others.
    EXPECT_EQ(input(MouseEvent::wheel({10, 10}, 0, -30)), InputEventResult::EventAccepted);
    EXPECT_EQ(flickable().content_y.get(), LogicalLength(-30));
    EXPECT_EQ(input(MouseEvent::wheel({100, 10}, 0, -30)), InputEventResult::EventIgnored)
        << "outside";
}

} // namespace
} // namespace korva
