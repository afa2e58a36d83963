/*
 * Checks which parts of a 480 by 272 screen are reported for repainting after the items of a small
 * scene are created, changed, reordered or destroyed. A test first runs a pass that fills the
 * renderer's cache, then edits the scene and runs another pass, whose boxes show what the edit
 * touched. The passes build on each other: a pass stores what it saw, so repeating it without an
 * edit yields nothing. Areas gathered outside a pass, such as marks and destroyed components, come
 * out through apply_dirty_region.
 */
#include "core/item_tree/item_tree.h"
#include "core/items/empty.h"
#include "core/items/rectangle.h"
#include "renderers/software/minimal_software_window.h"
#include "renderers/software/partial_rendering_state.h"
#include "support/dirty_scene.h"
#include "support/recording_scene_drawing.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace korva {
namespace {

using testing::DirtySceneRc;

// Takes two corners, while the LogicalRect literals in these tests give an origin and a size: the
// rectangle {{120, 30}, {50, 20}} is expected as box(120, 30, 170, 50).
LogicalBox box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}

// Keeps the region's own order, so the expected lists depend on the order of the boxes as well as
// on their values.
std::vector<LogicalBox> boxes_of(const DirtyRegion& region) {
    return {region.iter().begin(), region.iter().end()};
}

Rc<WindowAdapter> make_window() {
    test_support::installed_test_platform();
    Rc<WindowAdapter> adapter = MinimalSoftwareWindow::create(
        RepaintBufferType::ReusedBuffer, testing::RecordingSceneDrawing::drawing);
    adapter->set_size(WindowSize{PhysicalSize{480, 272}});
    return adapter;
}

// The lookup goes through the index stored in the item itself. An index from before a
// clear_cache() finds no entry, even though the item still holds it.
bool has_entry(PartialRenderingState& state, ItemRef item) {
    return state.partial_cache().borrow_mut()->get_entry(cached_rendering_data(item)) != nullptr;
}

// The scene's dirty regions computed by its window's renderer, without drawing.
class PartialRenderingStateTest : public ::testing::Test {
protected:
    // Returns a reference because the cache must survive from one compute() to the next.
    PartialRenderingState& state() {
        return adapter->downcast<MinimalSoftwareWindow>()
            ->software_renderer()
            .partial_rendering_state();
    }
    // The region starts empty on each call, so the result holds only what this pass found; the
    // memory of earlier passes lives in state().
    std::vector<LogicalBox> compute(LogicalPoint origin = {}) {
        DirtyRegion dirty;
        state().compute_dirty_regions(scene, origin, {480, 272}, dirty, *adapter);
        return boxes_of(dirty);
    }

    // Must be declared before the scene, whose initializer uses it: members are initialized in
    // declaration order.
    Rc<WindowAdapter> adapter = make_window();
    DirtySceneRc scene = testing::make_dirty_scene(adapter);
};

TEST_F(PartialRenderingStateTest, NewItemsAreDirtyOnceAndUnchangedOnesNever) {
    // The window item covers the screen, and so every other item.
    EXPECT_EQ(compute(), (std::vector{box(0, 0, 480, 272)}));
    // One entry per item, with no row created yet. A row adds two, one for its rectangle and one
    // for its label.
    EXPECT_EQ(state().partial_cache().borrow()->size(), 7u);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(compute(), std::vector<LogicalBox>{});
    }
    // The number wanted is only a request; the instances are brought in line with it by the call
    // that follows, which therefore has to come before the pass.
    scene->rows.wanted = 1;
    ensure_item_tree_instantiated(scene);
    // The new row and its label, inside the clip at (0, 100).
    EXPECT_EQ(compute(), (std::vector{box(10, 110, 110, 130)}));
}

TEST_F(PartialRenderingStateTest, AChangeDirtiesWhereTheItemWasAndWhereItIs) {
    const struct {
        const char* change;
        // A plain function pointer is enough because the lambdas capture nothing; a case can reach
        // the scene only through its argument.
        void (*apply)(testing::DirtyScene& scene);
        std::vector<LogicalBox> expected;
    } cases[] = {
        {"front moves",
         [](testing::DirtyScene& s) {
             // The old box ends at y = 30, where the new one starts. They share an edge but no
             // area, and both are kept.
             s.geometry[2].set({{120, 30}, {50, 20}});
         },
         {box(100, 10, 150, 30), box(120, 30, 170, 50)}},
        // The old rectangle lies inside the new one and gives way to it.
        {"back grows",
         [](testing::DirtyScene& s) {
             s.geometry[1].set({{10, 10}, {60, 30}});
         },
         {box(10, 10, 70, 40)}},
        {"back shrinks",
         [](testing::DirtyScene& s) {
             // The new rectangle ends at x = 50, inside the old one that ended at x = 60, so just
             // the old box is left. It also covers the strip that back no longer paints.
             s.geometry[1].set({{10, 10}, {40, 20}});
         },
         {box(10, 10, 60, 30)}},
        // The children of a moved clip are refreshed; they lie inside its rectangles.
        {"the clip moves",
         [](testing::DirtyScene& s) {
             // The old and new rectangles overlap from y = 120 to y = 200 and still stay two
             // boxes: partial overlap does not merge them.
             s.geometry[3].set({{0, 120}, {200, 100}});
         },
         {box(0, 100, 200, 200), box(0, 120, 200, 220)}},
        {"the clip stops clipping",
         [](testing::DirtyScene& s) { s.clip.clip.set(false); },
         {box(0, 100, 200, 200)}},
        {"fade moves",
         [](testing::DirtyScene& s) {
             s.geometry[4].set({{300, 150}, {100, 100}});
         },
         {box(300, 100, 400, 200), box(300, 150, 400, 250)}},
        // Beyond the screen only the part on it counts.
        {"front leaves",
         [](testing::DirtyScene& s) {
             s.geometry[2].set({{470, 10}, {50, 20}});
         },
         {box(100, 10, 150, 30), box(470, 10, 480, 30)}},
        {"front vanishes",
         [](testing::DirtyScene& s) {
             // Without width the new rectangle adds no box, and only the area to be uncovered
             // remains.
             s.geometry[2].set({{100, 10}, {0, 20}});
         },
         {box(100, 10, 150, 30)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case gets its own window and scene, since a shared state would compare against the
        // geometry left by the case before.
        const Rc<WindowAdapter> window = make_window();
        const DirtySceneRc fresh = testing::make_dirty_scene(window);
        PartialRenderingState& fresh_state = window->downcast<MinimalSoftwareWindow>()
                                                 ->software_renderer()
                                                 .partial_rendering_state();
        // This pass only fills the cache; its region, the whole screen, is not looked at.
        DirtyRegion first;
        fresh_state.compute_dirty_regions(fresh, {}, {480, 272}, first, *window);
        c.apply(*fresh);
        DirtyRegion changed;
        fresh_state.compute_dirty_regions(fresh, {}, {480, 272}, changed, *window);
        EXPECT_EQ(boxes_of(changed), c.expected);
        // A third pass without an edit shows that the second one stored the new rectangles as well
        // as reporting them.
        DirtyRegion again;
        fresh_state.compute_dirty_regions(fresh, {}, {480, 272}, again, *window);
        EXPECT_TRUE(again.is_empty());
    }
}

TEST_F(PartialRenderingStateTest, SiblingsThatChangePlacesAreDrawnAgain) {
    scene->rows.wanted = 2;
    ensure_item_tree_instantiated(scene);
    compute();
    // Same geometry, but the rows now paint in the other order.
    std::swap(scene->rows.instances[0], scene->rows.instances[1]);
    // The row at y = 140 is now the first instance, so its box comes first. Neither row moved; the
    // changed order alone makes both dirty.
    EXPECT_EQ(compute(), (std::vector{box(10, 140, 110, 160), box(10, 110, 110, 130)}));
    EXPECT_EQ(compute(), std::vector<LogicalBox>{});
}

TEST_F(PartialRenderingStateTest, TheChildrenOfAnEmptyClipAreNotVisited) {
    // Zero width is enough to make the clip empty; further down it is closed by zero height
    // instead.
    scene->geometry[3].set({{0, 100}, {0, 100}});
    scene->rows.wanted = 1;
    ensure_item_tree_instantiated(scene);
    compute();
    // The clip itself is visited and cached even without area. Only what lies below it is left
    // out.
    EXPECT_TRUE(has_entry(state(), ItemRef::of(scene->clip)));
    EXPECT_FALSE(has_entry(state(), ItemRef::of(scene->clipped)));
    EXPECT_FALSE(has_entry(state(), ItemRef::of(scene->rows.instances[0]->root)));

    // Opened, the clip's children are new.
    scene->geometry[3].set({{0, 100}, {200, 100}});
    EXPECT_EQ(compute(), (std::vector{box(0, 100, 200, 200)}));
    EXPECT_TRUE(has_entry(state(), ItemRef::of(scene->clipped)));
    // Closed again, only the clip's own area is dirty: its children are skipped.
    scene->geometry[3].set({{0, 100}, {200, 0}});
    EXPECT_EQ(compute(), (std::vector{box(0, 100, 200, 200)}));
}

TEST_F(PartialRenderingStateTest, EachComponentsCoveredAreaIsKept) {
    scene->rows.wanted = 2;
    ensure_item_tree_instantiated(scene);
    compute();
    const auto& rects = state().component_rects();
    // One rectangle for the scene and one for each of the two rows, keyed by the address of the
    // component.
    EXPECT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects.at(scene.borrow().as_ptr()), (LogicalRect{{0, 0}, {480, 272}}));
    // Kept in window coordinates: the clip's offset of 100 is already included in y = 140.
    EXPECT_EQ(rects.at(scene->rows.instances[1].borrow().as_ptr()),
              (LogicalRect{{10, 140}, {100, 20}}));
}

TEST_F(PartialRenderingStateTest, ADestroyedComponentsAreaIsDrawnAndItsEntriesFreed) {
    scene->rows.wanted = 1;
    ensure_item_tree_instantiated(scene);
    compute();
    const std::size_t entries = state().partial_cache().borrow()->size();
    scene->rows.wanted = 0;
    ensure_item_tree_instantiated(scene);
    // The row's two entries are gone as soon as the row is destroyed, without waiting for another
    // pass.
    EXPECT_EQ(state().partial_cache().borrow()->size(), entries - 2);
    EXPECT_EQ(state().component_rects().size(), 1u);

    // No pass has run since the row was destroyed, so the box found here can come only from the
    // area remembered for it. With no previous frame given, the drawn region and the frame's own
    // region are equal.
    DirtyRegion dirty;
    const DirtyRegion own =
        state().apply_dirty_region(dirty, adapter->window().inner(), *adapter, {480, 272}, nullptr);
    EXPECT_EQ(boxes_of(dirty), (std::vector{box(10, 110, 110, 130)}));
    EXPECT_EQ(own, dirty);
}

TEST_F(PartialRenderingStateTest, TheFramesRegionAddsMarksRefreshesAndThePreviousFrame) {
    compute();
    WindowInner& window = adapter->window().inner();
    // Returns two lists: first the region to draw, filled in through the argument, then the part
    // that belongs to this frame alone, which is the return value.
    const auto apply = [&](const DirtyRegion* previous) {
        DirtyRegion dirty;
        DirtyRegion own = state().apply_dirty_region(dirty, window, *adapter, {480, 272}, previous);
        return std::pair{boxes_of(dirty), boxes_of(own)};
    };

    state().mark_dirty_region(DirtyRegion(LogicalRect{{400, 200}, {200, 200}}));
    state().mark_dirty_region(DirtyRegion(LogicalRect{{0, 0}, {10, 10}}));
    // Marks are this frame's own; the screen cuts only what is drawn.
    EXPECT_EQ(apply(nullptr), std::pair(std::vector{box(400, 200, 480, 272), box(0, 0, 10, 10)},
                                        std::vector{box(400, 200, 600, 400), box(0, 0, 10, 10)}));
    // The first call used up the marks, so the next frame starts with none.
    EXPECT_EQ(apply(nullptr), std::pair(std::vector<LogicalBox>{}, std::vector<LogicalBox>{}));

    // The previous frame's region is drawn again but stays out of this frame's own region. If it
    // were included, a caller passing each frame's own region to the next would repaint the same
    // area forever.
    const DirtyRegion previous(LogicalRect{{20, 20}, {5, 5}});
    EXPECT_EQ(apply(&previous),
              std::pair(std::vector{box(20, 20, 25, 25)}, std::vector<LogicalBox>{}));

    // Covers the whole screen for one frame only; the call after it is empty again.
    state().force_screen_refresh();
    EXPECT_EQ(apply(nullptr),
              std::pair(std::vector{box(0, 0, 480, 272)}, std::vector{box(0, 0, 480, 272)}));
    EXPECT_EQ(apply(nullptr), std::pair(std::vector<LogicalBox>{}, std::vector<LogicalBox>{}));
}

TEST_F(PartialRenderingStateTest, ClearingTheCacheMakesEveryItemNew) {
    compute();
    // The generation is what tells entries made before the clearing from those made after it, so
    // it must go up by one.
    const std::uintptr_t generation = state().partial_cache().borrow()->generation();
    state().clear_cache();
    EXPECT_EQ(state().partial_cache().borrow()->generation(), generation + 1);
    EXPECT_TRUE(state().component_rects().empty());
    // The items still carry their old index, of the old generation.
    EXPECT_FALSE(has_entry(state(), ItemRef::of(scene->front)));
    EXPECT_EQ(compute(), (std::vector{box(0, 0, 480, 272)}));
}

// A holder without area, so that only its child's rectangles show when it moves.
struct HolderScene {
    ItemTreeWeak self_weak;
    Empty root;
    Empty holder;
    Rectangle inner;
    std::array<Property<LogicalRect>, 3> geometry;

    // Each node gives its number of children, the index of its first child, its parent and its
    // place in item_array. Root leads to holder at 1, and holder to inner at 2; the root names
    // itself as parent.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(1, 2, 0, 1),
        ItemTreeNode::item_node(0, 3, 1, 2),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(HolderScene, root), KORVA_ITEM(HolderScene, holder),
                          KORVA_ITEM(HolderScene, inner)};
    }
    // Rectangles are relative to the parent: inner at (200, 0) in a holder at (0, 100) lands at
    // (200, 100).
    LogicalRect item_geometry(std::uint32_t index) const { return geometry.at(index).get(); }
};

TEST_F(PartialRenderingStateTest, AnUnchangedItemUnderAMovedAncestorIsDrawnAgain) {
    const auto holder = make_root_component<HolderScene>();
    holder->geometry[0].set({{0, 0}, {0, 0}});
    holder->geometry[2].set({{200, 0}, {20, 20}});
    PartialRenderingState fresh;
    const auto run = [&] {
        DirtyRegion dirty;
        fresh.compute_dirty_regions(holder, {}, {480, 272}, dirty, *adapter);
        return boxes_of(dirty);
    };
    EXPECT_EQ(run(), (std::vector{box(200, 0, 220, 20)}));
    // Only the holder's position is edited. The rectangle of inner stays as it was, so its move
    // has to be found from the changed offset of its ancestor.
    holder->geometry[1].set({{0, 100}, {0, 0}});
    EXPECT_EQ(run(), (std::vector{box(200, 0, 220, 20), box(200, 100, 220, 120)}));
    EXPECT_EQ(run(), std::vector<LogicalBox>{});
    // A root placed elsewhere (an embedded popup) is drawn there.
    PartialRenderingState popup;
    // The origin is added to every offset on the way down: 10 + 0 + 200 = 210 and 20 + 100 + 0 =
    // 120.
    DirtyRegion at_origin;
    popup.compute_dirty_regions(holder, {10, 20}, {480, 272}, at_origin, *adapter);
    EXPECT_EQ(boxes_of(at_origin), (std::vector{box(210, 120, 230, 140)}));
}

} // namespace
} // namespace korva
