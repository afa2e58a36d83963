/*
 * Drives a window through its event dispatch and checks the answer together with what changed
 * behind it. The fixture builds an adapter and a focus scene on it for each test. A test usually
 * sends one or more events, then reads the handled flag and the state they reach: the scene's
 * items, the window's inner state, or what the test renderer and adapter recorded. Renderer
 * errors, handlers and observers are put in place before the dispatch that should meet them.
 */
#include "core/platform/korva_context.h"
#include "core/window/window.h"
#include "support/test_window_adapter.h"
#include "support/window_scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::make_focus_scene;
using testing::make_test_window_adapter;
using testing::test_adapter;
using testing::test_renderer;

class WindowTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so the adapter and the scene still exist
    // while the window hides. A destructor cannot return the result, so it is dropped.
    ~WindowTest() override { static_cast<void>(window().hide()); }

    Window& window() { return adapter->window(); }
    // Suits only events that should succeed, since it takes the value out of the result. The test
    // of a renderer error calls the window itself.
    bool dispatch(WindowEvent event) { return window().dispatch_event_with_result(event).value(); }

    // Must stay above the scene, whose initializer uses it; members are initialized in the order
    // of declaration.
    Rc<WindowAdapter> adapter = make_test_window_adapter({480, 272});
    testing::FocusSceneRc scene = make_focus_scene(adapter);
};

TEST_F(WindowTest, EventsHaveTheirTagsInOrder) {
    EXPECT_EQ((WindowEvent{WindowEvent::PointerPressed{}}.tag()), 0);
    EXPECT_EQ((WindowEvent{WindowEvent::PointerExited{}}.tag()), 4);
    EXPECT_EQ((WindowEvent{WindowEvent::KeyPressed{}}.tag()), 5);
    EXPECT_EQ((WindowEvent{WindowEvent::Resized{}}.tag()), 9);
    EXPECT_EQ((WindowEvent{WindowEvent::WindowActiveChanged{}}.tag()), 11);
    EXPECT_EQ((WindowEvent{WindowEvent::Internal{Rc<InternalWindowEvent>::make(
                               InternalWindowEvent{MouseEvent::exit()})}}
                   .tag()),
              12);
}

TEST_F(WindowTest, AResizeSizesTheWindowItemAndTheRendererInPhysicalPixels) {
    // The items keep the logical size with its fraction, while the renderer gets whole physical
    // pixels: 200 * 2 = 400, and 100.7 * 2 = 201.4, which becomes 201.
    window().inner().set_scale_factor(2);
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::Resized{LogicalSize{200, 100.7f}}}));
    EXPECT_EQ(scene->window.width.get(), LogicalLength(200));
    EXPECT_EQ(scene->window.height.get(), LogicalLength(100.7f));
    EXPECT_EQ(test_renderer(adapter).resizes.back(), (PhysicalSize{400, 201}));
}

TEST_F(WindowTest, ARendererThatCannotResizeReturnsItsError) {
    test_renderer(adapter).resize_error = PlatformError::other("too large");
    const Result<bool, PlatformError> result =
        window().dispatch_event_with_result(WindowEvent{WindowEvent::Resized{{10, 10}}});
    ASSERT_TRUE(result.is_err());
    EXPECT_EQ(result.error().message(), "too large");
}

TEST_F(WindowTest, TheScaleFactorAndTheActivationFollowTheirEvents) {
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::ScaleFactorChanged{1.5f}}));
    EXPECT_EQ(window().scale_factor(), 1.5f);
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::WindowActiveChanged{true}}));
    EXPECT_TRUE(window().inner().active());
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::WindowActiveChanged{false}}));
    EXPECT_FALSE(window().inner().active());
}

TEST_F(WindowTest, AskedToCloseTheWindowHidesUnlessTheCallbackKeepsItShown) {
    ASSERT_TRUE(window().show().is_ok());
    window().inner().close_requested().set_handler(
        [](const std::tuple<>&) { return CloseRequestResponse::KeepWindowShown; });
    // The answer is true for both responses: it says that the request was handled, not that the
    // window was hidden.
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::CloseRequested{}}));
    EXPECT_TRUE(window().inner().is_shown());
    window().inner().close_requested().set_handler(
        [](const std::tuple<>&) { return CloseRequestResponse::HideWindow; });
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::CloseRequested{}}));
    EXPECT_FALSE(window().inner().is_shown());
    EXPECT_EQ(test_adapter(adapter).visibility.back(), false);
}

TEST_F(WindowTest, KeyEventsReachTheFocusHandling) {
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::KeyPressed{SharedString("\t")}}));
    EXPECT_TRUE(window().inner().focus_item() == ItemRc(scene, 1));
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::KeyPressRepeated{SharedString("\t")}}));
    EXPECT_TRUE(window().inner().focus_item() == ItemRc(scene, 5));
    // A release is not handled and must leave the focus alone, or one press of Tab would move it
    // twice.
    EXPECT_FALSE(dispatch(WindowEvent{WindowEvent::KeyReleased{SharedString("\t")}}));
    EXPECT_TRUE(window().inner().focus_item() == ItemRc(scene, 5));
    scene->clipped.accepts_keys = true;
    // A key event wrapped as an internal event takes the same route to the items.
    EXPECT_TRUE(dispatch(WindowEvent{WindowEvent::Internal{
        Rc<InternalWindowEvent>::make(InternalWindowEvent{KeyEvent{.text = SharedString("a")}})}}));
    EXPECT_EQ(scene->clipped.received.back(), "key a");
}

TEST_F(WindowTest, PointerEventsSettleTheTree) {
    scene->page.model.set(true);
    // The move itself goes unhandled, yet the dispatch alone must create the repeated instance,
    // because nothing else here settles the tree.
    EXPECT_FALSE(dispatch(WindowEvent{WindowEvent::PointerMoved{{5, 5}}}));
    EXPECT_TRUE(scene->page.instance_at(0));
}

// What the observer saw: the event's tag and whether it was handled.
std::vector<std::string> observed;

TEST_F(WindowTest, TheContextsObserverSeesEachEventAndItsAnswer) {
    // The list has namespace scope and outlives the fixture, so it starts empty here.
    observed.clear();
    *window().inner().context().inner().event_observer.borrow_mut() =
        WindowEventObserver([](const Rc<WindowAdapter>&, const WindowEvent& event, bool handled) {
            observed.push_back(std::to_string(event.tag()) + (handled ? " handled" : " ignored"));
        });
    dispatch(WindowEvent{WindowEvent::WindowActiveChanged{true}});
    dispatch(WindowEvent{WindowEvent::PointerExited{}});
    *window().inner().context().inner().event_observer.borrow_mut() = std::nullopt;
    EXPECT_EQ(observed, (std::vector<std::string>{"11 handled", "4 ignored"}));
}

TEST_F(WindowTest, SettingTheSizeGoesThroughTheAdapter) {
    window().set_size(WindowSize{LogicalSize{100, 50}});
    // The scale factor was not changed, so logical and physical sizes agree.
    EXPECT_EQ(window().size(), (PhysicalSize{100, 50}));
    EXPECT_EQ(scene->window.width.get(), LogicalLength(100));
}

using WindowDeathTest = WindowTest;

TEST_F(WindowDeathTest, AnErrorOfAPlainDispatchIsFatal) {
    test_renderer(adapter).resize_error = PlatformError::other("too large");
    // The statement runs in a child process, which has the renderer's error already set; the
    // pattern is matched against what that process prints to stderr.
    EXPECT_DEATH(window().dispatch_event(WindowEvent{WindowEvent::Resized{{10, 10}}}),
                 "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

} // namespace
} // namespace korva
