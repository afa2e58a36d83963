/*
 * Tests the layer that stands in front of a scene builder and lets through items that meet the
 * dirty region. It keeps its own offset and clip, forwards translations to the builder, and
 * compares items with the region at their place on the screen. Items whose geometry was cached
 * draw inside a property tracker held in their cache entry, which is how a later change can be
 * traced to one item. The fixture fills that cache first, and the tests then read the journal, the
 * offset and the trackers.
 */
#include "core/item_tree/item_tree.h"
#include "renderers/software/minimal_software_window.h"
#include "renderers/software/partial_renderer.h"
#include "support/dirty_scene.h"
#include "support/recording_scene_drawing.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::DirtySceneRc;
using testing::RecordingSceneBuilder;

// The scene with its geometry cached, drawn through a partial renderer whose dirty region is
// the front rectangle's, in front of a recording builder.
class PartialRendererTest : public ::testing::Test {
protected:
    // Run for its effect on the cache, which gives the scene's items their entries. The region it
    // computes is dropped; the tests use the fixed one given to partial.
    PartialRendererTest() {
        DirtyRegion everything;
        state().compute_dirty_regions(scene, {}, {480, 272}, everything, *adapter);
    }

    static Rc<WindowAdapter> make_window() {
        // The platform is installed before the window is created.
        test_support::installed_test_platform();
        Rc<WindowAdapter> made = MinimalSoftwareWindow::create(RepaintBufferType::ReusedBuffer);
        made->set_size(WindowSize{PhysicalSize{480, 272}});
        return made;
    }
    PartialRenderingState& state() {
        return adapter->downcast<MinimalSoftwareWindow>()
            ->software_renderer()
            .partial_rendering_state();
    }
    bool filter(std::uint32_t index) {
        return partial.filter_item(ItemRc(scene, index), *adapter).must_draw;
    }
    // Null both for an item without an entry and for an entry that has no tracker yet. The tracker
    // still belongs to the entry.
    PropertyTracker<>* tracker_of(ItemRef item) {
        PartialRenderingCachedData* entry =
            state().partial_cache().borrow_mut()->get_entry(cached_rendering_data(item));
        return entry != nullptr ? entry->dependency_tracker.get() : nullptr;
    }

    // The order of these members matters: the scene needs the adapter, the builder needs the
    // adapter and the journal, and partial needs the cache and the builder.
    Rc<WindowAdapter> adapter = make_window();
    DirtySceneRc scene = testing::make_dirty_scene(adapter);
    std::vector<std::string> journal;
    RecordingSceneBuilder builder{adapter->window().inner(), {480, 272}, journal};
    PartialRenderer partial{state().partial_cache(), DirtyRegion(LogicalRect{{100, 10}, {50, 20}}),
                            builder.as_ref()};
};

// The dirty region is x 100 to 150 and y 10 to 30. Filtering gives the index of an item in the
// scene and reads must_draw.
TEST_F(PartialRendererTest, OnlyItemsMeetingTheDirtyRegionAreDrawn) {
    EXPECT_TRUE(filter(0));  // the window, under everything
    EXPECT_FALSE(filter(1)); // back
    EXPECT_TRUE(filter(2));  // front
    EXPECT_TRUE(filter(3));  // the clip goes on: its children decide
    EXPECT_FALSE(filter(4)); // fade
    // Moved since it was cached: the area it covered then decides.
    scene->geometry[1].set({{100, 10}, {50, 20}});
    EXPECT_FALSE(filter(1));
    // An item without entry is tested where it is now.
    scene->rows.wanted = 1;
    ensure_item_tree_instantiated(scene);
    const ItemRc row(scene->rows.instances[0], 0);
    partial.translate({0, 100}); // inside the clip, the row is at (10, 110)
    EXPECT_FALSE(partial.filter_item(row, *adapter).must_draw);
    partial.translate({90, -100}); // at (100, 10)
    EXPECT_TRUE(partial.filter_item(row, *adapter).must_draw);
}

TEST_F(PartialRendererTest, ItemsAreTestedThroughTheClipAndAtTheirPlaceOnTheScreen) {
    const LogicalRect item{{0, 0}, {50, 20}};
    // Without a translation the item ends at x = 50, left of the region.
    EXPECT_FALSE(partial.item_is_drawn(item));
    partial.save_state();
    partial.translate({100, 10});
    EXPECT_EQ(builder.current.offset, (LogicalVector{100, 10}));
    EXPECT_TRUE(partial.item_is_drawn(item));
    // Edges that only touch the region do not count.
    EXPECT_FALSE(partial.item_is_drawn({{50, 0}, {10, 10}}));
    // On the screen the clip is x 100 to 110. The next item starts at 120: it meets the dirty
    // region but lies outside the clip, so it is not drawn.
    EXPECT_TRUE(partial.combine_clip({{0, 0}, {10, 10}}, {}, {}));
    EXPECT_FALSE(partial.item_is_drawn({{20, 0}, {20, 20}}));
    // Takes back both the translation and the clip made since save_state.
    partial.restore_state();
    EXPECT_EQ(builder.current.offset, (LogicalVector{}));
    EXPECT_EQ(partial.get_current_clip(), (LogicalRect{{0, 0}, {480, 272}}));
}

// The item's tracker is evaluated inside the frame's. A change of the item's background therefore
// makes both dirty: the frame learns that something must be redrawn, and the item's tracker tells
// which item it was.
TEST_F(PartialRendererTest, AnItemDrawsInsideItsOwnTrackerThatTheCurrentEvaluationFollows) {
    PropertyTracker<> frame;
    const ItemRc front(scene, 2);
    frame.evaluate_as_dependency_root([&] {
        partial.draw_rectangle(RenderRectangleRef::of(scene->front), front, {50, 20});
    });
    EXPECT_EQ(journal, std::vector<std::string>{"rectangle scene:2 0,0 50x20"});
    PropertyTracker<>* own = tracker_of(ItemRef::of(scene->front));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->is_dirty());

    scene->front.background.set(Color::from_rgb_u8(1, 2, 3));
    EXPECT_TRUE(own->is_dirty());
    EXPECT_TRUE(frame.is_dirty());
    // The tracker stays the item's, and is made only once.
    partial.draw_rectangle(RenderRectangleRef::of(scene->front), front, {50, 20});
    // A second draw evaluates the existing tracker again, so the pointer is the same.
    EXPECT_EQ(tracker_of(ItemRef::of(scene->front)), own);
}

// With no entry there is no place for a tracker. The properties are then read directly in the
// frame's evaluation, and a change of the row still makes the frame dirty.
TEST_F(PartialRendererTest, AnItemWithoutEntryDrawsStraightIntoTheCurrentEvaluation) {
    scene->rows.wanted = 1;
    ensure_item_tree_instantiated(scene);
    const auto& row = scene->rows.instances[0];
    PropertyTracker<> frame;
    frame.evaluate_as_dependency_root([&] {
        partial.draw_rectangle(RenderRectangleRef::of(row->root), ItemRc(row, 0), {100, 20});
    });
    EXPECT_EQ(tracker_of(ItemRef::of(row->root)), nullptr);
    row->root.background.set(Color::from_rgb_u8(1, 2, 3));
    EXPECT_TRUE(frame.is_dirty());
}

TEST_F(PartialRendererTest, VisitsRunInsideTheTrackerAndAnswerWhatTheBuilderAnswers) {
    // An empty clip leaves nothing visible below it, so the builder answers that the children can
    // be skipped.
    scene->geometry[3].set({{0, 100}, {0, 0}});
    EXPECT_EQ(partial.visit_clip(scene->clip, ItemRc(scene, 3), {0, 0}),
              RenderingResult::ContinueRenderingWithoutChildren);
    // The answer is passed on, and the opacity is read inside the item's tracker; setting it to
    // 0.5 afterwards makes that tracker dirty.
    EXPECT_EQ(partial.visit_opacity(scene->fade, ItemRc(scene, 4), {100, 100}),
              RenderingResult::ContinueRenderingChildren);
    PropertyTracker<>* opacity = tracker_of(ItemRef::of(scene->fade));
    ASSERT_NE(opacity, nullptr);
    scene->fade.opacity.set(0.5f);
    EXPECT_TRUE(opacity->is_dirty());
}

} // namespace
} // namespace korva
