/*
 * Draws a small scene through a software renderer in a 480 × 272 window and compares the physical
 * boxes repainted, and the items drawn for them, with the expected ones. A frame is either offered
 * through the window, which skips it when nothing was changed, or forced by calling render
 * directly. Drawn items go to a log behind static functions; take() hands it over and empties it,
 * so a test empties it after its set-up frame and before the change under test. Derived fixtures
 * vary only the repaint buffer type. The remaining tests cover the renderer's function table,
 * buffer size checks and text measuring.
 */
#include "core/base/allocator.h"
#include "core/item_tree/item_tree.h"
#include "renderers/software/minimal_software_window.h"
#include "renderers/software/software_renderer.h"
#include "support/dirty_scene.h"
#include "support/fonts/inter_test_fonts.h"
#include "support/recording_scene_drawing.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::DirtySceneRc;
using testing::RecordingSceneDrawing;

// Takes two corners, not a position and a size. The second corner lies just past the last pixel,
// so (0, 0, 480, 272) is the full window.
PhysicalBoxI16 pixels(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
    return {{x0, y0}, {x1, y1}};
}

// Keeps the region's own iteration order, so comparing the result fixes the order of the boxes as
// well as their extent.
std::vector<PhysicalBoxI16> boxes_of(const PhysicalRegion& region) {
    return {region.iter_box().begin(), region.iter_box().end()};
}

// The scene in a 480 × 272 window drawn into one buffer, with the recording scene drawing.
class SoftwareRendererTest : public ::testing::Test {
protected:
    explicit SoftwareRendererTest(RepaintBufferType type = RepaintBufferType::ReusedBuffer)
        : adapter(make_adapter(type))
        , scene(testing::make_dirty_scene(adapter)) {
        // The log is not part of the fixture, so whatever an earlier test left in it is dropped
        // before this one starts.
        RecordingSceneDrawing::take();
    }

    // Static because it runs in the constructor's initializer list, before the fixture's own
    // members exist. The platform is installed before the window is created, and the size set here
    // has to agree with the buffer and FRAME_STRIDE below.
    static Rc<WindowAdapter> make_adapter(RepaintBufferType type) {
        test_support::installed_test_platform();
        Rc<WindowAdapter> made =
            MinimalSoftwareWindow::create(type, RecordingSceneDrawing::drawing);
        made->set_size(WindowSize{PhysicalSize{480, 272}});
        return made;
    }

    // The downcast is dereferenced unchecked; that holds because make_adapter creates no other
    // kind of adapter.
    MinimalSoftwareWindow& window() { return *adapter->downcast<MinimalSoftwareWindow>(); }
    SoftwareRenderer& renderer() { return window().software_renderer(); }

    // Draws a frame when the window asked for one; none when it did not.
    std::optional<PhysicalRegion> frame() {
        // Stays empty unless draw_if_needed runs the callback, so a skipped frame can be told from
        // one that ran and drew an empty region.
        std::optional<PhysicalRegion> drawn;
        window().draw_if_needed(
            [&](SoftwareRenderer& r) { drawn = r.render(buffer, FRAME_STRIDE); });
        return drawn;
    }

    // Counted in pixels and equal to the window's width: lines follow each other without padding,
    // and pixel (x, y) is buffer[y * 480 + x].
    static constexpr std::size_t FRAME_STRIDE = 480;
    std::vector<Rgb565Pixel> buffer = std::vector<Rgb565Pixel>(480 * 272);
    // Declared before the scene because members are initialised in this order and the scene is
    // made from the adapter. In reverse, the scene is destroyed while the adapter is still held.
    Rc<WindowAdapter> adapter;
    DirtySceneRc scene;
};

// In drawing order, with the window's own item first. Positions are absolute in the window: item 7
// sits at (10, 10) inside the opacity item at (300, 100), hence 310,110.
const std::vector<std::string> every_item = {
    "window scene:0 0,0 480x272",      "rectangle scene:1 10,10 50x20",
    "rectangle scene:2 100,10 50x20",  "rectangle scene:5 5,105 50x20",
    "rectangle scene:7 310,110 20x20",
};

TEST_F(SoftwareRendererTest, TheFirstFrameDrawsEverythingAndAnUnchangedWindowDrawsNothing) {
    const std::optional<PhysicalRegion> first = frame();
    ASSERT_TRUE(first);
    EXPECT_EQ(boxes_of(*first), (std::vector{pixels(0, 0, 480, 272)}));
    EXPECT_EQ(RecordingSceneDrawing::take(), every_item);

    // Nothing read while drawing has changed: the callback is not called.
    EXPECT_FALSE(frame());
    // Rendering anyway draws no item.
    EXPECT_TRUE(renderer().render(buffer, FRAME_STRIDE).is_empty());
    EXPECT_EQ(RecordingSceneDrawing::take(), std::vector<std::string>{});
}

TEST_F(SoftwareRendererTest, AMovedItemDirtiesItsOldAndItsNewRectangleOnly) {
    frame();
    RecordingSceneDrawing::take();
    // The item was 50 × 20 at (100, 10), so it ended at (150, 30); now it covers (120, 30) to
    // (170, 50). The two boxes touch at y = 30 without overlapping and stay separate, the old one
    // first.
    scene->geometry[2].set({{120, 30}, {50, 20}});

    const std::optional<PhysicalRegion> moved = frame();
    ASSERT_TRUE(moved);
    EXPECT_EQ(boxes_of(*moved), (std::vector{pixels(100, 10, 150, 30), pixels(120, 30, 170, 50)}));
    // The window item lies under everything; of the others only the moved one meets the region.
    EXPECT_EQ(
        RecordingSceneDrawing::take(),
        (std::vector<std::string>{"window scene:0 0,0 480x272", "rectangle scene:2 120,30 50x20"}));
    EXPECT_FALSE(frame());
}

TEST_F(SoftwareRendererTest, AChangedPropertyAsksForARedrawOfThatItemAlone) {
    frame();
    RecordingSceneDrawing::take();
    // Only the colour changes, so the old and the new rectangle coincide and one box is expected.
    scene->back.background.set(Color::from_rgb_u8(200, 0, 0));

    const std::optional<PhysicalRegion> changed = frame();
    ASSERT_TRUE(changed);
    EXPECT_EQ(boxes_of(*changed), (std::vector{pixels(10, 10, 60, 30)}));
    EXPECT_EQ(
        RecordingSceneDrawing::take(),
        (std::vector<std::string>{"window scene:0 0,0 480x272", "rectangle scene:1 10,10 50x20"}));
    // A property the frames never read asks for nothing.
    scene->window.title.set(SharedString("other"));
    EXPECT_FALSE(frame());
}

TEST_F(SoftwareRendererTest, AChangedOpacityRedrawsItsChildren) {
    frame();
    RecordingSceneDrawing::take();
    // The dirty box is the opacity item's whole 100 × 100 area, not just the 20 × 20 child in it.
    // The opacity item leaves no entry in the log; its effect shows through the child being drawn
    // again.
    scene->fade.opacity.set(0.5f);
    const std::optional<PhysicalRegion> faded = frame();
    ASSERT_TRUE(faded);
    EXPECT_EQ(boxes_of(*faded), (std::vector{pixels(300, 100, 400, 200)}));
    EXPECT_EQ(RecordingSceneDrawing::take(),
              (std::vector<std::string>{"window scene:0 0,0 480x272",
                                        "rectangle scene:7 310,110 20x20"}));
    // Drawn again, the opacity records what it read afresh.
    scene->fade.opacity.set(0.25f);
    ASSERT_TRUE(frame());
    // The window and the faded rectangle, as after the first change.
    EXPECT_EQ(RecordingSceneDrawing::take().size(), 2u);
}

TEST_F(SoftwareRendererTest, ADestroyedComponentLeavesItsAreaToBeDrawnAgain) {
    // Set before the first frame, so that both rows have been drawn and have an area to leave
    // behind.
    scene->rows.wanted = 2;
    frame();
    RecordingSceneDrawing::take();

    scene->rows.wanted = 0;
    // Applies the new count, so the rows are already gone when the frame starts. The frame below
    // must still be asked for, although no remaining item changed.
    ensure_item_tree_instantiated(scene);
    const std::optional<PhysicalRegion> after = frame();
    ASSERT_TRUE(after);
    // The area each row covered inside the clip at (0, 100), the last row first: it went first.
    EXPECT_EQ(boxes_of(*after),
              (std::vector{pixels(10, 140, 110, 160), pixels(10, 110, 110, 130)}));
}

// With two buffers in turn, the one being drawn lacks the changes of the frame before, so those
// are repainted too. The tests pass the same vector for both, since they compare regions and not
// pixels.
class SwappedBuffersTest : public SoftwareRendererTest {
protected:
    SwappedBuffersTest()
        : SoftwareRendererTest(RepaintBufferType::SwappedBuffers) {}
};

TEST_F(SwappedBuffersTest, TheNextFrameDrawsThePreviousFramesChangesAgain) {
    // The first frame drew everything, and so does the next, into the other buffer.
    frame();
    // Calls render directly, because nothing has changed and the window would not ask for a frame.
    EXPECT_EQ(boxes_of(renderer().render(buffer, FRAME_STRIDE)),
              (std::vector{pixels(0, 0, 480, 272)}));
    scene->geometry[2].set({{120, 30}, {50, 20}});
    const std::vector<PhysicalBoxI16> moved = {pixels(100, 10, 150, 30), pixels(120, 30, 170, 50)};
    EXPECT_EQ(boxes_of(renderer().render(buffer, FRAME_STRIDE)), moved);
    RecordingSceneDrawing::take();

    // The other buffer still shows the frame before the move.
    EXPECT_EQ(boxes_of(renderer().render(buffer, FRAME_STRIDE)), moved);
    EXPECT_EQ(
        RecordingSceneDrawing::take(),
        (std::vector<std::string>{"window scene:0 0,0 480x272", "rectangle scene:2 120,30 50x20"}));
    // Only a frame's own changes are carried over, not the region it repainted in total. The frame
    // before had no changes of its own, so nothing is left; otherwise the move would be repainted
    // for ever.
    EXPECT_TRUE(renderer().render(buffer, FRAME_STRIDE).is_empty());
}

TEST_F(SwappedBuffersTest, ThisFramesChangesJoinThePreviousOnes) {
    frame();
    renderer().render(buffer, FRAME_STRIDE);
    // The old (10, 10)-(60, 30) lies inside the new (10, 10)-(70, 30), so growing yields one box
    // instead of two.
    scene->geometry[1].set({{10, 10}, {60, 20}});
    renderer().render(buffer, FRAME_STRIDE);
    // Relative to the opacity item at (300, 100), which gives (310, 110)-(340, 130) in the window.
    // This frame's box comes before the one carried over.
    scene->geometry[7].set({{10, 10}, {30, 20}});
    // The back rectangle's growth (previous frame) and the faded one's (this frame).
    EXPECT_EQ(boxes_of(renderer().render(buffer, FRAME_STRIDE)),
              (std::vector{pixels(310, 110, 340, 130), pixels(10, 10, 70, 30)}));
}

class NewBufferTest : public SoftwareRendererTest {
protected:
    NewBufferTest()
        : SoftwareRendererTest(RepaintBufferType::NewBuffer) {}
};

TEST_F(NewBufferTest, EveryFrameDrawsEverythingAndKeepsNoCache) {
    // A first frame draws everything with the other buffer types as well; only the second pass
    // sets this type apart.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(boxes_of(renderer().render(buffer, FRAME_STRIDE)),
                  (std::vector{pixels(0, 0, 480, 272)}));
        EXPECT_EQ(RecordingSceneDrawing::take(), every_item);
        EXPECT_EQ(renderer().partial_rendering_state().partial_cache().borrow()->size(), 0u);
    }
}

TEST_F(SoftwareRendererTest, TheRegionIsFilledWithTheWindowsBackgroundFirst) {
    // Differs from the background's 16-bit value, so a pixel that was never written can be
    // recognised.
    const Rgb565Pixel untouched{0x1234};
    std::fill(buffer.begin(), buffer.end(), untouched);
    // Half transparent: 200 × 128 / 255 gives 100, and 100 and 60 become 50 and 30 in the same
    // way.
    scene->window.background.set(Color::from_argb_u8(128, 200, 100, 60));
    frame();
    // Premultiplied (100, 50, 30), truncated to 5, 6 and 5 bits.
    const Rgb565Pixel background = Rgb565Pixel::from_rgb(100, 50, 30);
    EXPECT_EQ(buffer.front(), background);
    EXPECT_EQ(buffer.back(), background);

    std::fill(buffer.begin(), buffer.end(), untouched);
    scene->geometry[1].set({{10, 10}, {60, 20}});
    frame();
    // The region is (10, 10)-(70, 30), so its first pixel is (10, 10) and its last (69, 29). The
    // pixels just below and just right of that last one must keep their old value. Rectangle 1
    // covers this area, yet the background shows, because the recording drawing writes no pixels.
    EXPECT_EQ(buffer[10 * 480 + 10], background);
    EXPECT_EQ(buffer[29 * 480 + 69], background);
    EXPECT_EQ(buffer[30 * 480 + 69], untouched);
    EXPECT_EQ(buffer[29 * 480 + 70], untouched);
    EXPECT_EQ(buffer[0], untouched);
}

TEST_F(SoftwareRendererTest, ARenderWithNothingChangedAllocatesNothing) {
    frame();
    renderer().render(buffer, FRAME_STRIDE);
    // Created after two renders, so that what they allocate for the first time is not counted.
    const AllocationCounter counter;
    EXPECT_FALSE(frame());
    EXPECT_TRUE(renderer().render(buffer, FRAME_STRIDE).is_empty());
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(SoftwareRendererTest, WithoutAWindowOrWithAnEmptyOneNothingIsDrawn) {
    // Never given a window adapter, so it has no size to draw and must return an empty region
    // instead of failing.
    SoftwareRenderer alone(RepaintBufferType::ReusedBuffer, RecordingSceneDrawing::drawing);
    EXPECT_TRUE(alone.render(buffer, FRAME_STRIDE).is_empty());

    // One zero side is enough to make the window empty; its height is left as it was.
    scene->window.width.set(LogicalLength(0));
    EXPECT_TRUE(renderer().render(buffer, FRAME_STRIDE).is_empty());
    EXPECT_EQ(RecordingSceneDrawing::take(), std::vector<std::string>{});
}

TEST_F(SoftwareRendererTest, TheRendererInterfaceAnswersForTheWindow) {
    const RendererRef r = adapter->renderer();
    const RendererVTable& table = *r.vtable();
    EXPECT_FALSE(table.supports_transformations(r));
    EXPECT_TRUE(table.resize(r, PhysicalSize{10, 10}).is_ok());
    auto refused = table.set_rendering_notifier(r, RenderingNotifier([](RenderingState) {}));
    ASSERT_TRUE(refused.is_err());
    EXPECT_EQ(refused.error(), SetRenderingNotifierError::Unsupported);

    // Set on the window and read back through the renderer, which shows that the renderer asks its
    // window for the factor.
    adapter->window().inner().set_scale_factor(2);
    EXPECT_EQ(table.scale_factor(r), ScaleFactor(2));
    EXPECT_EQ(table.window_adapter(r)->get(), adapter.get());
    SoftwareRenderer alone;
    EXPECT_FALSE(alone.scale_factor());
    EXPECT_FALSE(alone.window_adapter());
}

TEST_F(SoftwareRendererTest, AMarkedRegionIsDrawnInTheNextFrame) {
    frame();
    RecordingSceneDrawing::take();
    const RendererRef r = adapter->renderer();
    // No property changes here, so the repaint comes from the marked region alone. It meets
    // rectangle 1, which starts at (10, 10), but not rectangle 2 at x = 100. Rectangle 1 is logged
    // at its full size, not cut to the region.
    r.vtable()->mark_dirty_region(r, DirtyRegion(LogicalRect{{0, 0}, {40, 40}}));
    EXPECT_EQ(boxes_of(renderer().render(buffer, FRAME_STRIDE)),
              (std::vector{pixels(0, 0, 40, 40)}));
    EXPECT_EQ(
        RecordingSceneDrawing::take(),
        (std::vector<std::string>{"window scene:0 0,0 480x272", "rectangle scene:1 10,10 50x20"}));
}

TEST_F(SoftwareRendererTest, SettingTheWindowAdapterStartsTheCacheAfresh) {
    frame();
    PartialRenderingState& state = renderer().partial_rendering_state();
    const std::uintptr_t generation = state.partial_cache().borrow()->generation();
    // Without entries at this point, the zero size checked below would prove nothing.
    EXPECT_GT(state.partial_cache().borrow()->size(), 0u);
    const RendererRef r = adapter->renderer();
    // Passing the adapter that is already set still resets the cache and raises its generation by
    // one.
    r.vtable()->set_window_adapter(r, adapter);
    EXPECT_EQ(state.partial_cache().borrow()->size(), 0u);
    EXPECT_EQ(state.partial_cache().borrow()->generation(), generation + 1);
    // Every item is new again.
    EXPECT_EQ(boxes_of(renderer().render(buffer, FRAME_STRIDE)),
              (std::vector{pixels(0, 0, 480, 272)}));
}

TEST_F(SoftwareRendererTest, AScaleFactorScalesTheRegionAndRoundsItOutwards) {
    adapter->window().inner().set_scale_factor(1.5f);
    // 320 × 180 logical pixels at 1.5 are 480 × 270 physical ones, which still fit the buffer.
    scene->window.width.set(LogicalLength(320));
    scene->window.height.set(LogicalLength(180));
    frame();
    scene->geometry[1].set({{10.5f, 10}, {50, 20}});
    // The old (10, 10)-(60, 30) and the new (10.5, 10)-(60.5, 30) give physical (15, 15)-(90, 45)
    // and (15.75, 15)-(90.75, 45), rounded outwards.
    EXPECT_EQ(boxes_of(*frame()), (std::vector{pixels(15, 15, 90, 45), pixels(15, 15, 91, 45)}));
}

using SoftwareRendererDeathTest = SoftwareRendererTest;

TEST_F(SoftwareRendererDeathTest, ABufferTooSmallForTheWindowIsFatal) {
    // A buffer must hold the lines before the last at full stride plus one window width, and the
    // stride must not be below that width. In the first case the length would do (271 × 479 + 480
    // = 130289) but the stride is one short; in the second the length is one pixel short of
    // 130560.
    const struct {
        std::size_t length;
        std::size_t stride;
        RenderingRotation rotation;
        const char* message;
    } cases[] = {
        {480 * 272, 479, RenderingRotation::NoRotation,
         "^buffer of size 130560 with 479 pixels per line is too small to handle a window of "
         "size 480x272\n$"},
        {480 * 271 + 479, 480, RenderingRotation::NoRotation,
         "^buffer of size 130559 with 480 pixels per line is too small to handle a window of "
         "size 480x272\n$"},
        // Turned a quarter, the window needs 480 lines of 272 pixels.
        {480 * 272, 480, RenderingRotation::Rotate90,
         "^buffer of size 130560 with 480 pixels per line is too small to handle a window of "
         "size 480x272\n$"},
    };
    for (const auto& c : cases) {
        // The rotation stays set on the renderer, so it is put back before the last check.
        renderer().set_rendering_rotation(c.rotation);
        std::vector<Rgb565Pixel> small(c.length);
        // The render runs in a child process, so its abort leaves this test's renderer and scene
        // as they were.
        EXPECT_DEATH(renderer().render(small, c.stride), c.message);
    }
    // Exactly large enough: the last line may end at the window's edge.
    renderer().set_rendering_rotation(RenderingRotation::NoRotation);
    // 135980 pixels, 20 fewer than 272 full strides of 500.
    std::vector<Rgb565Pixel> exact(500 * 271 + 480);
    EXPECT_FALSE(renderer().render(exact, 500).is_empty());
}

TEST_F(SoftwareRendererDeathTest, AZeroStrideOrAWindowBeyondSixteenBitsIsFatal) {
    EXPECT_DEATH(renderer().render(buffer, 0), "^attempt to divide by zero\n$");
    // Beyond 32767, the largest signed 16-bit coordinate, so the conversion of the window's size
    // yields no value.
    scene->window.width.set(LogicalLength(40000));
    EXPECT_DEATH(renderer().render(buffer, FRAME_STRIDE),
                 "^called `Option::unwrap\\(\\)` on a `None` value\n$");
}

// The renderer's table finds its text operations by their signatures; one that did not match
// would silently answer the neutral zero, so check that the renderer really measures.
TEST(SoftwareRendererTextTest, TheRendererInterfaceMeasuresWithTheRegisteredFonts) {
    // Measuring needs no window: this renderer has only the font registered on the next line.
    SoftwareRenderer software;
    software.register_bitmap_font(testing::INTER_REGULAR);
    RendererRef renderer = software.as_renderer();
    FontRequest font;
    font.pixel_size = LogicalLength(12);
    const LogicalLength line_height = renderer.vtable()->text_line_height(renderer, font);
    EXPECT_GT(line_height.get(), 12.0f);
    EXPECT_GT(renderer.vtable()->font_metrics(renderer, font).ascent.get(), 0.0f);
}

} // namespace
} // namespace korva
