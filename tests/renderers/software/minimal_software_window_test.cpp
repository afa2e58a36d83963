/*
 * Runs a software window without a real display: sizes are set by hand, and drawing happens when
 * the program asks for it. A redraw request sets a pending state, which draw_if_needed consumes by
 * running its callback once with the window's renderer. Drawing goes to a recording, so the tests
 * look at calls, sizes and allocations and not at pixels.
 */
#include "core/base/allocator.h"
#include "renderers/software/minimal_software_window.h"
#include "support/dirty_scene.h"
#include "support/recording_scene_drawing.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

class MinimalSoftwareWindowTest : public ::testing::Test {
protected:
    MinimalSoftwareWindowTest() { test_support::installed_test_platform(); }

    Rc<WindowAdapter> adapter = MinimalSoftwareWindow::create(
        RepaintBufferType::SwappedBuffers, testing::RecordingSceneDrawing::drawing);
    // Initialised from adapter, so it must be declared after it; the Rc above keeps the window
    // alive.
    MinimalSoftwareWindow& window = *adapter->downcast<MinimalSoftwareWindow>();
};

// The window has no position: setting one is accepted and ignored. Its size is 0 x 0 until one is
// set.
TEST_F(MinimalSoftwareWindowTest, TheAdapterOperationsAreThoseOfAFixedDisplay) {
    EXPECT_EQ(&adapter->window(), &window.window());
    EXPECT_TRUE(adapter->set_visible(true).is_ok());
    EXPECT_FALSE(adapter->position());
    adapter->set_position(WindowPosition{PhysicalPosition{5, 5}});
    EXPECT_FALSE(adapter->position());
    EXPECT_FALSE(adapter->internal());
    EXPECT_EQ(adapter->size(), (PhysicalSize{0, 0}));
    EXPECT_EQ(adapter->renderer().as_ptr(), &window.software_renderer());
    EXPECT_EQ(window.software_renderer().repaint_buffer_type(), RepaintBufferType::SwappedBuffers);
}

TEST_F(MinimalSoftwareWindowTest, ASizeIsStoredInPhysicalPixelsAndGivenToTheWindowItem) {
    const testing::DirtySceneRc scene = testing::make_dirty_scene(adapter);
    // Set before the sizes, since it converts them: 240 x 136 logical becomes 480 x 272 physical,
    // and 100 x 50 physical gives the window item a height of 25.
    adapter->window().inner().set_scale_factor(2);
    adapter->set_size(WindowSize{LogicalSize{240, 136}});
    EXPECT_EQ(adapter->size(), (PhysicalSize{480, 272}));
    EXPECT_EQ(scene->window.width.get(), LogicalLength(240));
    adapter->set_size(WindowSize{PhysicalSize{100, 50}});
    EXPECT_EQ(adapter->size(), (PhysicalSize{100, 50}));
    EXPECT_EQ(scene->window.height.get(), LogicalLength(25));
}

TEST_F(MinimalSoftwareWindowTest, TheCallbackRunsOnlyAfterARedrawWasAskedFor) {
    int calls = 0;
    const auto draw = [&](SoftwareRenderer& renderer) {
        EXPECT_EQ(&renderer, &window.software_renderer());
        ++calls;
    };
    EXPECT_FALSE(window.draw_if_needed(draw));
    adapter->request_redraw();
    // Two requests before a draw lead to a single call, and the draw clears them both.
    adapter->request_redraw();
    EXPECT_TRUE(window.draw_if_needed(draw));
    EXPECT_FALSE(window.draw_if_needed(draw));
    EXPECT_EQ(calls, 1);
}

TEST_F(MinimalSoftwareWindowTest, AFrameWithNothingChangedCallsNothingAndAllocatesNothing) {
    adapter->set_size(WindowSize{PhysicalSize{480, 272}});
    const testing::DirtySceneRc scene = testing::make_dirty_scene(adapter);
    std::vector<Rgb565Pixel> buffer(480 * 272);
    const auto draw = [&](SoftwareRenderer& renderer) { renderer.render(buffer, 480); };
    // The first frame is drawn before the counter exists, so its allocations are not counted. It
    // needs no explicit request here: a redraw is already pending after the setup.
    EXPECT_TRUE(window.draw_if_needed(draw));
    int calls = 0;
    const AllocationCounter counter;
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_FALSE(window.draw_if_needed([&](SoftwareRenderer&) { ++calls; }));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(counter.allocations(), 0u);
    testing::RecordingSceneDrawing::take();
}

} // namespace
} // namespace korva
