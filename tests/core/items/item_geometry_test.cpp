/*
 * Checks how points, rectangles and clips are carried from an item out to the window, an ancestor
 * or another item tree. The fixture gives each item a fixed geometry relative to its parent, and
 * the tests compare sums along the parent chain with the results. The chain crosses from repeated
 * rows into the component that holds them. Later tests switch on transforms and clipping, which
 * alter what the plain sums would give.
 */
#include "core/items/item_geometry.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

using testing::RowScene;
using testing::WindowScene;

constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

// The window scene laid out as on a screen: the flickable inside the clip, its content
// scrolled up by 30, one static row and two repeated rows in it, a transformed rectangle.
class ItemGeometryTest : public ::testing::Test {
protected:
    ItemGeometryTest() {
        scene->geometry = {{
            {{0, 0}, {480, 272}},   // 0 window
            {{10, 20}, {100, 50}},  // 1 clip
            {{200, 100}, {40, 20}}, // 2 transform
            {{300, 200}, {50, 50}}, // 3 visibility clip
            {{5, 5}, {80, 40}},     // 4 flickable
            {{10, 0}, {10, 10}},    // 5 rotated
            {{-9, -9}, {54, 54}},   // 6 touch
            {{0, -30}, {80, 200}},  // 7 content
            {{2, 40}, {70, 10}},    // 8 row
        }};
        // The row instances exist only once the tree has been instantiated, so the wanted count
        // has to be set before that call and the row geometries after it.
        scene->rows.wanted = 2;
        ensure_item_tree_instantiated(scene);
        for (std::uint32_t i = 0; i < 2; ++i) {
            scene->rows.instances[i]->geometry = {{
                {{0, 60 + 20 * static_cast<float>(i)}, {80, 10}},
                {{3, 2}, {20, 5}},
            }};
        }
        // The origin is the centre of the 40 × 20 transform item, in that item's own coordinates.
        // The scales are 1, so that only the quarter turn has an effect until a test changes them.
        scene->transform.transform_origin.set({20, 10});
        scene->transform.transform_rotation.set(90);
        scene->transform.transform_scale_x.set(1);
        scene->transform.transform_scale_y.set(1);
    }

    ItemRc at(std::uint32_t index) const { return ItemRc(scene, index); }
    // Index 1 is the label inside a row's own item tree, whose root is index 0. The label of row 1
    // therefore lies at (3, 2) in a root at (0, 80).
    ItemRc label(std::size_t row) const { return ItemRc(scene->rows.instances[row], 1); }
    // An item's origin is in its parent's coordinates, which is also where the mapping functions
    // expect their point, so the item's own origin must not be added a second time.
    static LogicalPoint origin_of(const ItemRc& item) { return item.geometry().origin; }

    Rc<WindowAdapter> window = testing::make_test_window_adapter();
    testing::WindowSceneRc scene = make_root_component<WindowScene>();
};

TEST_F(ItemGeometryTest, WindowPositionsAddTheOriginsOfTheAncestors) {
    // x is 2 + 0 + 5 + 10 = 17 and y is 40 - 30 + 5 + 20 = 35, through the content, the flickable
    // and the clip.
    EXPECT_EQ(map_to_window(at(8), origin_of(at(8))), (LogicalPoint{17, 35}));
    EXPECT_EQ(map_to_window(at(0), {3, 4}), (LogicalPoint{3, 4}));
    // Across the repeated instance into the content that holds the repeater.
    EXPECT_EQ(map_to_window(label(1), origin_of(label(1))), (LogicalPoint{18, 77}));
}

TEST_F(ItemGeometryTest, MappingToAnAncestorStopsBeforeItsStep) {
    const ItemRc flickable = at(4);
    // The row root's 60 and the content's -30 are added to y: 2 + 60 - 30 = 32. The flickable's
    // own (5, 5) is left out, so the result is in the flickable's coordinates.
    EXPECT_EQ(map_to_ancestor(label(0), {3, 2}, flickable), (LogicalPoint{3, 32}));
    EXPECT_EQ(map_to_ancestor(label(0), {3, 2}, label(0)), (LogicalPoint{3, 2}));
    // The touch area is no ancestor of the label: the window position.
    EXPECT_EQ(map_to_ancestor(label(0), {3, 2}, at(6)), map_to_window(label(0), {3, 2}));
}

TEST_F(ItemGeometryTest, ItemTreeTransformsEndAtTheTargetsRoot) {
    const ItemTreeRc row = scene->rows.instances[0];
    EXPECT_TRUE(transform_to_item_tree(ItemRc::new_root(row), row).is_identity());
    // The row's root lies at (0, 60), yet the transform is the identity: the root's own place
    // belongs to the tree outside.
    EXPECT_TRUE(transform_to_item_tree(label(0), row).is_identity());
    EXPECT_EQ(map_to_item_tree(label(0), {3, 2}, row), (LogicalPoint{3, 2}));
    // With the outer tree as the target, the row root's step does count: x is 0 + 0 + 5 + 10 = 15
    // and y is 60 - 30 + 5 + 20 = 55.
    EXPECT_EQ(transform_to_item_tree(label(0), scene), LogicalTransform::translation(15, 55));
    EXPECT_EQ(map_to_item_tree(label(0), {3, 2}, scene), (LogicalPoint{18, 57}));
    EXPECT_TRUE(transform_to_item_tree(at(0), scene).is_identity());
}

TEST_F(ItemGeometryTest, TransformsApplyOnlyWhereTheRendererSupportsThem) {
    const ItemRc rotated = at(5);
    // Without a window: supported. The corner (10, 0) turns a quarter about (20, 10).
    LogicalPoint mapped = map_to_window(rotated, {10, 0});
    EXPECT_NEAR(mapped.x, 230, 1e-4);
    EXPECT_NEAR(mapped.y, 100, 1e-4);

    // Until here the scene had no adapter to ask. From now on the renderer's flag decides whether
    // the rotation is applied or the step is a plain translation by the item's origin.
    scene->adapter = window.get();
    testing::test_renderer(window).transformations = false;
    EXPECT_FALSE(supports_transformations(rotated));
    EXPECT_EQ(map_to_window(rotated, {10, 0}), (LogicalPoint{210, 100}));
    EXPECT_EQ(step_transform(at(2), false), LogicalTransform::translation(200, 100));

    testing::test_renderer(window).transformations = true;
    EXPECT_TRUE(supports_transformations(rotated));
    mapped = map_to_window(rotated, {10, 0});
    EXPECT_NEAR(mapped.x, 230, 1e-4);
    EXPECT_NEAR(mapped.y, 100, 1e-4);
}

TEST_F(ItemGeometryTest, OnlyTransformItemsHaveChildrenTransforms) {
    EXPECT_EQ(children_transform(at(1)), std::nullopt);
    EXPECT_EQ(inverse_children_transform(at(1)), std::nullopt);
    EXPECT_EQ(step_transform(at(1), true), LogicalTransform::translation(10, 20));

    scene->transform.transform_rotation.set(0);
    // Scaling by 2 about x = 20 leaves 20 in place and moves 30 to 20 + 2 * 10 = 40; the inverse
    // takes 40 back to 30.
    scene->transform.transform_scale_x.set(2);
    const std::optional<LogicalTransform> forward = children_transform(at(2));
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->transform_point({20, 10}), (LogicalPoint{20, 10}));
    EXPECT_EQ(forward->transform_point({30, 10}), (LogicalPoint{40, 10}));
    const std::optional<LogicalTransform> inverse = inverse_children_transform(at(2));
    ASSERT_TRUE(inverse);
    EXPECT_EQ(inverse->transform_point({40, 10}), (LogicalPoint{30, 10}));

    // A scale of 0 flattens all points onto one line, so the forward transform still exists but
    // cannot be undone. Callers have to handle a missing inverse even for a transform item.
    scene->transform.transform_scale_y.set(0);
    EXPECT_TRUE(children_transform(at(2)));
    EXPECT_EQ(inverse_children_transform(at(2)), std::nullopt);
}

TEST_F(ItemGeometryTest, TheRootSeesTheWholePositiveQuadrant) {
    const ClipRectAndGeometry root = absolute_clip_rect_and_geometry(at(0));
    EXPECT_EQ(root.clip, (LogicalRect{{0, 0}, {FLOAT_MAX, FLOAT_MAX}}));
    EXPECT_EQ(root.clip, UNBOUNDED_CLIP);
    EXPECT_EQ(root.geometry, (LogicalRect{{0, 0}, {480, 272}}));
}

TEST_F(ItemGeometryTest, ClippingAncestorsNarrowTheClip) {
    // The clip item does not clip yet; the flickable always does.
    EXPECT_EQ(absolute_clip_rect_and_geometry(at(8)),
              (ClipRectAndGeometry{{{15, 25}, {80, 40}}, {{17, 35}, {70, 10}}}));

    scene->clip.clip.set(true);
    // The clip now covers (10..60, 20..50) in the window and the flickable (15..95, 25..65). Their
    // overlap is (15..60, 25..50), which is 45 × 25 at (15, 25).
    scene->geometry[1].size = {50, 30};
    EXPECT_EQ(absolute_clip_rect_and_geometry(at(8)).clip, (LogicalRect{{15, 25}, {45, 25}}));
    EXPECT_EQ(absolute_clip_rect_and_geometry(label(1)).clip, (LogicalRect{{15, 25}, {45, 25}}));
    // An item's own clipping does not narrow its own clip.
    EXPECT_EQ(absolute_clip_rect_and_geometry(at(1)).clip, UNBOUNDED_CLIP);
}

TEST_F(ItemGeometryTest, AClipThatMissesTheClipAroundItLeavesNothing) {
    scene->clip.clip.set(true);
    // The flickable now starts at window x 210, beyond the clip's right edge at 110. The empty
    // result must be the same zero rectangle for its child, its grandchild and an item in a
    // repeated row.
    scene->geometry[4].origin = {200, 5};
    const LogicalRect nothing{};
    EXPECT_EQ(absolute_clip_rect_and_geometry(at(7)).clip, nothing);
    EXPECT_EQ(absolute_clip_rect_and_geometry(at(8)).clip, nothing);
    EXPECT_EQ(absolute_clip_rect_and_geometry(label(0)).clip, nothing);
}

TEST_F(ItemGeometryTest, TransformedGeometryIsItsBoundingBox) {
    // A moved window, so that the order in which the steps compose shows.
    scene->geometry[0].origin = {7, 3};
    const ClipRectAndGeometry placed = absolute_clip_rect_and_geometry(at(5));
    // The 10 × 10 square at (10, 0) turned a quarter about (20, 10) covers (20..30, 0..10).
    EXPECT_NEAR(placed.geometry.min_x(), 227, 1e-4);
    // The smallest corner comes from (10, 10), which turns to (20, 0). The transform item adds
    // (200, 100) and the window (7, 3), giving (227, 103).
    EXPECT_NEAR(placed.geometry.min_y(), 103, 1e-4);
    EXPECT_NEAR(placed.geometry.width(), 10, 1e-4);
    EXPECT_NEAR(placed.geometry.height(), 10, 1e-4);
}

TEST_F(ItemGeometryTest, BoundingRectangleIsTheItemsAnswer) {
    // The touch area answers with an empty rectangle at its own origin, whereas the row returns
    // the geometry it was given.
    EXPECT_EQ(bounding_rect(at(6), at(6).geometry(), *window), (LogicalRect{{-9, -9}, {0, 0}}));
    EXPECT_EQ(bounding_rect(at(8), at(8).geometry(), *window), at(8).geometry());
}

} // namespace
} // namespace korva
