/*
 * Checks the record kept for an item's place on screen: its kind, its rectangle and the transform
 * that carries its children into the parent. The first two tests build records by hand, to compare
 * them and read their transforms. The last one lets of_item choose the kind for items of a real
 * scene, inside a property tracker. That shows which property reads are recorded as dependencies,
 * and so which later changes make the tracker dirty.
 */
#include "core/properties/property_tracker.h"
#include "renderers/software/cached_item_bounding_box_and_transform.h"
#include "renderers/software/minimal_software_window.h"
#include "support/dirty_scene.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using Cached = CachedItemBoundingBoxAndTransform;
using Kind = CachedItemBoundingBoxAndTransform::Kind;

// The rectangle and the offset (1, 2) are chosen so that the clip item and the regular item have
// equal rectangles and equal transforms. They still have to differ, since the kind takes part in
// the comparison.
TEST(CachedItemBoundingBoxAndTransformTest, GeometryIsTheSameOnlyForTheSameKindAndValues) {
    const LogicalRect rect{{1, 2}, {3, 4}};
    const LogicalTransform turn = LogicalTransform::rotation(1.0f);
    const struct {
        Cached a;
        Cached b;
        bool same;
    } cases[] = {
        {Cached::regular_item(rect, {1, 2}), Cached::regular_item(rect, {1, 2}), true},
        {Cached::regular_item(rect, {1, 2}), Cached::regular_item(rect, {1, 3}), false},
        {Cached::regular_item(rect, {1, 2}), Cached::regular_item({{1, 2}, {3, 5}}, {1, 2}), false},
        {Cached::clip_item(rect), Cached::clip_item(rect), true},
        {Cached::clip_item(rect), Cached::regular_item(rect, {1, 2}), false},
        {Cached::item_with_transform(rect, turn), Cached::item_with_transform(rect, turn), true},
        {Cached::item_with_transform(rect, turn),
         Cached::item_with_transform(rect, LogicalTransform::identity()), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.same_geometry(c.b), c.same);
    }
    // The place among siblings is not geometry.
    Cached moved = Cached::clip_item(rect);
    // A record that only moved among its siblings must still count as the same geometry, so the
    // index is changed on one side only.
    moved.set_sibling_index(4);
    EXPECT_TRUE(moved.same_geometry(Cached::clip_item(rect)));
}

// The rectangle starts at (5, 6) while the regular item's offset is (1, 2). This tells the two
// sources apart: a regular item moves its children by the stored offset, a clip item by its
// rectangle's origin, and a transforming item hands back its transform alone.
TEST(CachedItemBoundingBoxAndTransformTest, EachKindCarriesItsChildrenToTheParent) {
    const LogicalRect rect{{5, 6}, {3, 4}};
    EXPECT_EQ(Cached::regular_item(rect, {1, 2}).transform(), LogicalTransform::translation(1, 2));
    EXPECT_EQ(Cached::clip_item(rect).transform(), LogicalTransform::translation(5, 6));
    const LogicalTransform turn = LogicalTransform::rotation(1.0f);
    EXPECT_EQ(Cached::item_with_transform(rect, turn).transform(), turn);
}

TEST(CachedItemBoundingBoxAndTransformTest, AnItemIsCachedByWhetherItClipsWithoutRecordingReads) {
    test_support::installed_test_platform();
    const Rc<WindowAdapter> adapter =
        MinimalSoftwareWindow::create(RepaintBufferType::ReusedBuffer);
    const testing::DirtySceneRc scene = testing::make_dirty_scene(adapter);
    PropertyTracker<> reads;
    const LogicalRect geometry{{7, 8}, {9, 10}};
    // Properties read inside this call become dependencies of the tracker, unless of_item reads
    // them without recording.
    reads.evaluate_as_dependency_root([&] {
        // Item 3 is the scene's clip and item 2 its front rectangle, the two whose properties are
        // changed below.
        const Cached clip = Cached::of_item(ItemRc(scene, 3), geometry, *adapter, false);
        EXPECT_EQ(clip.kind(), Kind::ClipItem);
        EXPECT_EQ(clip.rect(), geometry);
        const Cached front = Cached::of_item(ItemRc(scene, 2), geometry, *adapter, false);
        EXPECT_EQ(front.kind(), Kind::RegularItem);
        EXPECT_EQ(front.rect(), geometry);
        // For a regular item the offset comes from the geometry's origin, here (7, 8).
        EXPECT_EQ(front.transform(), LogicalTransform::translation(7, 8));
    });
    // Whether the clip clips is read; the bounding rectangle is not.
    scene->front.background.set(Color::from_rgb_u8(1, 1, 1));
    // This has to be checked before the clip is changed, because a tracker that is already dirty
    // could not show that the background had no effect.
    EXPECT_FALSE(reads.is_dirty());
    scene->clip.clip.set(false);
    EXPECT_TRUE(reads.is_dirty());
    // With clipping switched off, the same item with the same geometry is stored as a regular one.
    // The kind follows the property's value and not the item's type.
    EXPECT_EQ(Cached::of_item(ItemRc(scene, 3), geometry, *adapter, false).kind(),
              Kind::RegularItem);
}

} // namespace
} // namespace korva
