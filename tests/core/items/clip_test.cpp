/*
 * Checks which pointer events the clip item lets through to its children, the corner radii it
 * reports and what it returns from rendering. The fixture places item 1 of a window scene in a
 * fixed rectangle, and the tests that need clipping switch it on through the scene. Events and the
 * render call go through the item's vtable.
 */
#include "core/items/clip.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::RecordingRenderer;
using testing::WindowScene;

class ClipTest : public ::testing::Test {
protected:
    // The origin is away from zero, yet the tests give positions relative to the item: a press at
    // (0, 0) is forwarded, although it lies left of 10 and above 20.
    ClipTest() { scene->geometry[1] = LogicalRect{{10, 20}, {100, 50}}; }

    InputEventFilterResult filter(const MouseEvent& event) {
        const ItemRc clip(scene, 1);
        const ItemRef self = clip.borrow();
        MouseCursor cursor;
        return self.vtable()->input_event_filter_before_children(self, event, *window, clip,
                                                                 cursor);
    }

    Rc<WindowAdapter> window = testing::make_test_window_adapter();
    testing::WindowSceneRc scene = make_root_component<WindowScene>();
};

MouseEvent press_at(float x, float y) {
    return MouseEvent::pressed({x, y}, PointerEventButton::Left, 0, true);
}

TEST_F(ClipTest, ClippingInterceptsEventsOutsideButNotOnTheFarEdges) {
    scene->clip.clip.set(true);
    const auto intercept = InputEventFilterResult::Intercept;
    const auto forward = InputEventFilterResult::ForwardAndIgnore;
    // The far edges count as inside: x = 100 and y = 50 are forwarded, 101 and 51 intercepted.
    // Releases, moves and drags outside are held back like presses, while an exit has no position
    // to test and passes.
    const struct {
        MouseEvent event;
        InputEventFilterResult expected;
    } cases[] = {
        {press_at(101, 5), intercept},
        {press_at(100, 5), forward},
        {press_at(0, 0), forward},
        {press_at(-0.5f, 5), intercept},
        {press_at(5, -0.5f), intercept},
        {press_at(5, 50), forward},
        {press_at(5, 51), intercept},
        {MouseEvent::released({101, 5}, PointerEventButton::Left, 0, true), intercept},
        {MouseEvent::moved({50, 60}, true), intercept},
        {MouseEvent::wheel({50, 25}, 0, 3), forward},
        {MouseEvent::drag_move(DropEvent{.position = {150, 5}}), intercept},
        {MouseEvent::exit(), forward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event.kind()));
        SCOPED_TRACE(c.event.position() ? c.event.position()->x : -1);
        EXPECT_EQ(filter(c.event), c.expected);
    }
}

TEST_F(ClipTest, EdgesFollowTheGeometryOfTheComponent) {
    scene->clip.clip.set(true);
    // At width 100 a press at x = 101 was outside; now it must pass, so the clip cannot keep an
    // earlier size.
    scene->geometry[1].size.width = 200;
    EXPECT_EQ(filter(press_at(101, 5)), InputEventFilterResult::ForwardAndIgnore);
    EXPECT_EQ(filter(press_at(201, 5)), InputEventFilterResult::Intercept);
}

TEST_F(ClipTest, WithoutClippingEveryEventGoesToTheChildren) {
    // The clip property stays unset, so this also relies on its default meaning no clipping.
    for (const MouseEvent& event : {press_at(101, 5), press_at(-50, -50), MouseEvent::exit()}) {
        EXPECT_EQ(filter(event), InputEventFilterResult::ForwardAndIgnore);
    }
}

TEST_F(ClipTest, CornerRadiiComeInTheOrderOfBorderRadius) {
    Clip& clip = scene->clip;
    clip.border_top_left_radius.set(LogicalLength(1));
    clip.border_top_right_radius.set(LogicalLength(2));
    clip.border_bottom_left_radius.set(LogicalLength(3));
    clip.border_bottom_right_radius.set(LogicalLength(4));
    // Four distinct values checked by corner would reveal a swap, such as 3 and 4 changing places
    // at the bottom.
    const LogicalBorderRadius radius = clip.logical_border_radius();
    EXPECT_EQ(radius.top_left, 1);
    EXPECT_EQ(radius.top_right, 2);
    EXPECT_EQ(radius.bottom_right, 4);
    EXPECT_EQ(radius.bottom_left, 3);
}

TEST_F(ClipTest, RenderingAnswersWhatTheRendererDecides) {
    const ItemRc clip(scene, 1);
    const ItemRef self = clip.borrow();
    for (RenderingResult answer : {RenderingResult::ContinueRenderingChildren,
                                   RenderingResult::ContinueRenderingWithoutChildren}) {
        // A fresh renderer for each answer keeps the recorded calls down to those of one render.
        RecordingRenderer renderer;
        renderer.clip_answer = answer;
        EXPECT_EQ(self.vtable()->render(self, renderer.as_ref(), clip, {100, 50}), answer);
        EXPECT_EQ(renderer.calls, std::vector<std::string>{"visit_clip"});
        EXPECT_EQ(renderer.item, &scene->clip);
    }
}

} // namespace
} // namespace korva
