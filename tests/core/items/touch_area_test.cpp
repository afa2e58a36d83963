/*
 * Drives a touch area by calling its filter and input methods directly, without routing events
 * through an item tree. The filter tells whether the area wants an event and keeps hover, position
 * and cursor up to date; the input method turns events into presses, clicks and grabs. Handler
 * calls land in a journal of strings, so tests compare their order as well as the answers. Pressed
 * and grabbed state stays in the area between calls, so the events of a test build on each other.
 */
#include "core/items/touch_area.h"
#include "core/platform/korva_context.h"
#include "support/pointer_scene.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using Journal = std::vector<std::string>;
using Filter = InputEventFilterResult;
using Result = InputEventResult;

// The scene's button, 100 x 50, asked directly.
class TouchAreaTest : public ::testing::Test {
protected:
    // The body runs after all members are constructed, so the scene and the journal both exist
    // when the recording is set up.
    TouchAreaTest() { testing::record_touch_area(area(), journal, "area"); }

    TouchArea& area() { return scene->button; }
    // Both helpers name tree index 2, which has to be the same button that area() returns. They
    // also share one cursor, so a test that checks it must reset it first.
    Filter filter(const MouseEvent& event) {
        return area().input_event_filter_before_children(event, *adapter, ItemRc(scene, 2), cursor);
    }
    Result input(const MouseEvent& event) {
        return area().input_event(event, *adapter, ItemRc(scene, 2), cursor);
    }

    // Has to stay ahead of scene: members are initialised in the order of declaration, and the
    // scene is made from the adapter.
    Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
    testing::PointerSceneRc scene = testing::make_pointer_scene(adapter);
    MouseCursor cursor;
    Journal journal;
};

MouseEvent press(LogicalPoint at, PointerEventButton button = PointerEventButton::Left) {
    return MouseEvent::pressed(at, button, 0, false);
}
// The click count is the number of clicks that came before in the series: 0 for a single click, 1
// for the release that completes a double click.
MouseEvent release(LogicalPoint at, std::uint8_t click_count = 0,
                   PointerEventButton button = PointerEventButton::Left) {
    return MouseEvent::released(at, button, click_count, false);
}

TEST_F(TouchAreaTest, AnEnabledAreaWatchesEveryEventButDrags) {
    area().mouse_cursor.set(MouseCursor{MouseCursorKind::Pointer, {}, 0, 0});
    // ForwardAndInterceptGrab marks a watched event. An exit is watched but has no position, and a
    // drop has a position but is not watched, so mouse_x must stay untouched for both.
    const struct {
        MouseEvent event;
        Filter answer;
        bool hover;
    } cases[] = {
        {press({10, 20}), Filter::ForwardAndInterceptGrab, true},
        {MouseEvent::moved({12, 22}, false), Filter::ForwardAndInterceptGrab, true},
        {MouseEvent::wheel({14, 24}, 0, 5), Filter::ForwardAndInterceptGrab, true},
        {MouseEvent::exit(), Filter::ForwardAndInterceptGrab, false},
        {MouseEvent::drop(DropEvent{.position = {16, 26}}), Filter::ForwardAndIgnore, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event.kind()));
        // Hover, position and cursor are reset for each row, since values left by the row before
        // could pass for this one's. No event here lies at -1, so that value means not written.
        area().has_hover.set(false);
        area().mouse_x.set(LogicalLength(-1));
        cursor = MouseCursor{};
        EXPECT_EQ(filter(c.event), c.answer);
        EXPECT_EQ(area().has_hover.get(), c.hover);
        EXPECT_EQ(cursor.kind, c.hover ? MouseCursorKind::Pointer : MouseCursorKind::Default);
        const bool follows = c.answer == Filter::ForwardAndInterceptGrab && c.event.position();
        EXPECT_EQ(area().mouse_x.get().get(), follows ? c.event.position()->x : -1);
    }
}

TEST_F(TouchAreaTest, ADisabledAreaLetsEventsPassAndGivesUpItsGrab) {
    EXPECT_EQ(input(press({10, 10})), Result::GrabMouse);
    area().enabled.set(false);
    // The filter has to run before the release below. After it the press, the hover and the grab
    // are gone, and the journal shows a cancel where an up would have come.
    EXPECT_EQ(filter(MouseEvent::moved({10, 10}, false)), Filter::ForwardAndIgnore);
    EXPECT_FALSE(area().pressed.get());
    EXPECT_FALSE(area().has_hover.get());
    EXPECT_FALSE(area().grabbed);
    // The release finds the area disabled and adds nothing to the journal.
    EXPECT_EQ(input(release({10, 10})), Result::EventIgnored);
    EXPECT_EQ(journal, (Journal{"area down", "area cancel"}));
}

TEST_F(TouchAreaTest, PressesReleasesAndMovesMakeClicks) {
    // A click needs a left press and a release inside the area, and is reported before the up; a
    // click count of 1 adds a double in between, a count of 2 does not. The area is 100 wide and x
    // = 100 is already outside. Only the release position counts, so a pointer that strays to 200
    // and returns still clicks. Moves are journalled only while pressed, and after an exit the
    // release gives an up without a click.
    const struct {
        const char* what;
        std::vector<MouseEvent> events;
        std::vector<Result> answers;
        Journal journal;
    } cases[] = {
        {"a click",
         {press({10, 10}), release({10, 10})},
         {Result::GrabMouse, Result::EventAccepted},
         {"area down", "area clicked", "area up"}},
        {"a second click",
         {press({10, 10}), release({10, 10}, 1)},
         {Result::GrabMouse, Result::EventAccepted},
         {"area down", "area clicked", "area double", "area up"}},
        {"a third click is a click again",
         {press({10, 10}), release({10, 10}, 2)},
         {Result::GrabMouse, Result::EventAccepted},
         {"area down", "area clicked", "area up"}},
        {"released on the right edge: outside",
         {press({10, 10}), release({100, 10})},
         {Result::GrabMouse, Result::EventAccepted},
         {"area down", "area up"}},
        {"moved while pressed",
         {press({10, 10}), MouseEvent::moved({200, 10}, false), release({10, 10})},
         {Result::GrabMouse, Result::GrabMouse, Result::EventAccepted},
         {"area down", "area moved", "area clicked", "area up"}},
        {"moved over it", {MouseEvent::moved({10, 10}, false)}, {Result::EventAccepted}, {}},
        {"a release without a press", {release({10, 10})}, {Result::EventAccepted}, {"area up"}},
        {"another button does not click",
         {press({10, 10}, PointerEventButton::Right),
          release({10, 10}, 0, PointerEventButton::Right)},
         {Result::GrabMouse, Result::EventAccepted},
         {"area down", "area up"}},
        {"the pointer leaves while pressed",
         {press({10, 10}), MouseEvent::exit(), release({10, 10})},
         {Result::GrabMouse, Result::EventAccepted, Result::EventAccepted},
         {"area down", "area cancel", "area up"}},
        {"gestures are not for it",
         {MouseEvent::pinch_gesture({10, 10}, 2)},
         {Result::EventIgnored},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The journal starts empty but the area carries over from row to row. The last two checks
        // of each row make sure that the next one does not begin with a leftover press or grab.
        journal.clear();
        std::vector<Result> answers;
        for (const MouseEvent& event : c.events) {
            answers.push_back(input(event));
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(journal, c.journal);
        EXPECT_FALSE(area().pressed.get());
        EXPECT_FALSE(area().grabbed);
    }
}

TEST_F(TouchAreaTest, APressRecordsWhereItHappened) {
    input(press({12, 34}));
    EXPECT_TRUE(area().pressed.get());
    EXPECT_EQ(area().pressed_x.get(), LogicalLength(12));
    EXPECT_EQ(area().pressed_y.get(), LogicalLength(34));
    // Leaving ends the press without any release, and takes the hover with it.
    input(MouseEvent::exit());
    EXPECT_FALSE(area().pressed.get());
    EXPECT_FALSE(area().has_hover.get());
}

// Modifiers come from the global context at the time an event is handled, not from the event.
// Shift is therefore set just for the press and cleared before the move, which also keeps it out
// of later tests.
TEST_F(TouchAreaTest, PointerEventsCarryTheModifiersAndTheTouchFlag) {
    std::vector<PointerEvent> events;
    area().pointer_event.set_handler(
        [&events](const std::tuple<PointerEvent>& args) { events.push_back(std::get<0>(args)); });
    *global_context()->inner().keyboard_modifiers.borrow_mut() = KeyboardModifiers{.shift = true};
    input(MouseEvent::pressed({1, 1}, PointerEventButton::Left, 0, true));
    *global_context()->inner().keyboard_modifiers.borrow_mut() = KeyboardModifiers{};
    // A move belongs to no button, so it is reported as Other although the left one is still held.
    // The touch flag is the event's own.
    input(MouseEvent::moved({2, 2}, true));
    input(MouseEvent::exit());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (PointerEvent{PointerEventButton::Left, PointerEventKind::Down,
                                       KeyboardModifiers{.shift = true}, true}));
    EXPECT_EQ(events[1],
              (PointerEvent{PointerEventButton::Other, PointerEventKind::Move, {}, true}));
    EXPECT_EQ(events[2].kind, PointerEventKind::Cancel);
}

TEST_F(TouchAreaTest, TheWheelGoesToTheScrollHandler) {
    // The handler's answer decides only while the area is not grabbed: Reject then ignores the
    // event and drops the hover. Under a grab the same Reject still answers GrabMouse and the
    // hover stays.
    const struct {
        const char* what;
        bool grabbed;
        EventResult handled;
        Result answer;
        bool hover;
    } cases[] = {
        {"accepted", false, EventResult::Accept, Result::EventAccepted, true},
        {"rejected", false, EventResult::Reject, Result::EventIgnored, false},
        {"while grabbed", true, EventResult::Reject, Result::GrabMouse, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        float scrolled = 0;
        area().scroll_event.set_handler(
            [&scrolled, &c](const std::tuple<PointerScrollEvent>& args) {
                scrolled = std::get<0>(args).delta_y;
                return c.handled;
            });
        // The grab is set by hand instead of through a press, and the hover starts out true so
        // that the rejected row can show it being cleared.
        area().grabbed = c.grabbed;
        area().has_hover.set(true);
        EXPECT_EQ(input(MouseEvent::wheel({5, 5}, 0, -3)), c.answer);
        // The handler is called in all three rows, also under a grab; scrolled starts at 0, so -3
        // can only come from it.
        EXPECT_EQ(scrolled, -3);
        EXPECT_EQ(area().has_hover.get(), c.hover);
        area().grabbed = false;
    }
}

} // namespace
} // namespace korva
