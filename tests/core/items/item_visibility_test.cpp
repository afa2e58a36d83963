/*
 * Checks which items count as visible, which visibility clips surround an item, and how an item is
 * scrolled into view. Visibility compares an item's place in the window with the clip left by its
 * ancestors. The variant for focus also accepts an item that only a flickable hides, provided that
 * the flickable itself can be seen. The fixture places the scene, and the tests move single items
 * or turn clips on before asking again. A small component of nested clips serves the listing
 * tests.
 */
#include "core/base/allocator.h"
#include "core/items/item_geometry.h"
#include "core/items/item_visibility.h"
#include "support/item_scene.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::WindowScene;

// The window scene with the flickable (80 × 40 at (15, 25) in the window) inside the clip,
// showing 200 pixels of content scrolled up by 30.
class ItemVisibilityTest : public ::testing::Test {
protected:
    ItemVisibilityTest() {
        scene->geometry = {{
            {{0, 0}, {480, 272}},   // 0 window
            {{10, 20}, {100, 50}},  // 1 clip
            {{200, 100}, {40, 20}}, // 2 transform
            {{300, 200}, {50, 50}}, // 3 visibility clip
            {{5, 5}, {80, 40}},     // 4 flickable
            {{10, 0}, {10, 10}},    // 5 rotated
            {{60, 0}, {10, 10}},    // 6 touch
            {{0, -30}, {80, 200}},  // 7 content
            {{2, 40}, {70, 10}},    // 8 row
        }};
        // The scroll offset repeats the -30 of the content's geometry. The two are set separately
        // here, so a test that changes one does not move the other.
        scene->flickable.content_y.set(LogicalLength(-30));
        scene->flickable.content_width.set(LogicalLength(80));
        scene->flickable.content_height.set(LogicalLength(200));
    }

    ItemRc at(std::uint32_t index) const { return ItemRc(scene, index); }
    void set_geometry(std::uint32_t index, LogicalRect geometry) {
        scene->geometry[index] = geometry;
    }

    testing::WindowSceneRc scene = make_root_component<WindowScene>();
};

TEST_F(ItemVisibilityTest, TheRootIsVisibleWhereverItReachesThePositiveQuadrant) {
    const struct {
        LogicalRect geometry;
        bool visible;
    } cases[] = {
        {{{0, 0}, {480, 272}}, true},  {{{-10, -10}, {10, 10}}, true}, // touches the corner
        {{{-10, -10}, {5, 5}}, false}, {{{-10, 5}, {5, 5}}, false},    {{{500, 500}, {0, 0}}, true},
    };
    // Touching counts as reaching: the rectangle that ends exactly at (0, 0) is visible, while the
    // one that ends at (-5, -5) is not. The empty rectangle at (500, 500) shows that an item needs
    // no area to be visible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.geometry.min_x());
        set_geometry(0, c.geometry);
        EXPECT_EQ(is_visible(at(0)), c.visible);
    }
}

TEST_F(ItemVisibilityTest, AZeroWidthItemOnTheRightEdgeOfItsClipIsVisible) {
    // The flickable's right edge is at content x 80.
    set_geometry(8, {{80, 40}, {0, 10}});
    EXPECT_TRUE(is_visible(at(8)));
    // Content x 80 is window x 95, the last one inside the flickable, and 81 is past it. On the
    // left, the item from -10 to 0 still touches the edge and counts as visible.
    set_geometry(8, {{81, 40}, {0, 10}});
    EXPECT_FALSE(is_visible(at(8)));
    set_geometry(8, {{-10, 40}, {10, 10}});
    EXPECT_TRUE(is_visible(at(8)));
}

TEST_F(ItemVisibilityTest, NothingBelowAClipThatMissesItsOwnClipIsVisible) {
    scene->clip.clip.set(true);
    // The flickable lies at window x 210, outside the clip that ends at 110. The focus variant
    // fails as well, because what hides the flickable is not itself a flickable.
    set_geometry(4, {{200, 5}, {80, 40}});
    scene->rows.wanted = 1;
    ensure_item_tree_instantiated(scene);
    scene->rows.instances[0]->geometry = {{{{0, 0}, {80, 10}}, {{0, 0}, {10, 5}}}};
    for (const ItemRc& item : {at(4), at(7), at(8), ItemRc(scene->rows.instances[0], 1)}) {
        SCOPED_TRACE(item.index());
        EXPECT_FALSE(is_visible(item));
        EXPECT_FALSE(is_visible_or_clipped_by_flickable(item));
    }
}

TEST_F(ItemVisibilityTest, AnItemScrolledOutOfAVisibleFlickableStillCountsForFocus) {
    set_geometry(8, {{2, 100}, {70, 10}}); // at window y 95, below the flickable
    EXPECT_FALSE(is_visible(at(8)));
    EXPECT_TRUE(is_visible_or_clipped_by_flickable(at(8)));
    // Also when the flickable is in turn only scrolled out of a flickable: here it lies
    // outside the clip around it, which is no flickable.
    scene->clip.clip.set(true);
    // The flickable moves to window y 80, while the clip around it ends at 70. The row inside is
    // then out of reach for focus too, because scrolling the flickable could not show it.
    set_geometry(4, {{5, 60}, {80, 40}});
    EXPECT_FALSE(is_visible(at(4)));
    EXPECT_FALSE(is_visible_or_clipped_by_flickable(at(4)));
    EXPECT_FALSE(is_visible_or_clipped_by_flickable(at(8)));
}

TEST_F(ItemVisibilityTest, AnItemOutsideAClipWithNoFlickableBetweenIsHidden) {
    scene->visibility_clip.clip.set(true);
    set_geometry(6, {{60, 0}, {10, 10}}); // right of the 50-wide clip
    EXPECT_FALSE(is_visible(at(6)));
    EXPECT_FALSE(is_visible_or_clipped_by_flickable(at(6)));
    // At x 40 the 10 wide item ends exactly at the clip's right edge, 50, so both answers turn
    // true.
    set_geometry(6, {{40, 0}, {10, 10}});
    EXPECT_TRUE(is_visible(at(6)));
    EXPECT_TRUE(is_visible_or_clipped_by_flickable(at(6)));
}

TEST_F(ItemVisibilityTest, AskingAboutVisibilityAllocatesNothing) {
    scene->rows.wanted = 1;
    ensure_item_tree_instantiated(scene);
    scene->rows.instances[0]->geometry = {{{{0, 40}, {80, 10}}, {{0, 0}, {10, 5}}}};
    const ItemRc label(scene->rows.instances[0], 1);
    set_geometry(8, {{2, 100}, {70, 10}});
    // Counting starts after the rows are instantiated and the label is built, so only the queries
    // are measured, along with the item handle made for the row. The label maps to x 5 + 10 = 15
    // and y 40 - 30 + 5 + 20 = 35.
    const AllocationCounter counter;
    EXPECT_TRUE(is_visible(label));
    EXPECT_TRUE(is_visible_or_clipped_by_flickable(at(8)));
    EXPECT_EQ(map_to_window(label, {0, 0}), (LogicalPoint{15, 35}));
    EXPECT_EQ(counter.allocations(), 0u);
}

//     0 Clip outer (a visibility clip)
//       1 Clip middle (not one)
//         2 Clip inner (a visibility clip)
//           3 Rectangle leaf
struct NestedClips {
    ItemTreeWeak self_weak;
    Clip outer;
    Clip middle;
    Clip inner;
    Rectangle leaf;

    // Each node gives its child count, the index of its first child, its parent's index and its
    // place in item_array. The root names itself as parent, and all four have to be kept in step
    // when an item is added.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(1, 2, 0, 1),
        ItemTreeNode::item_node(1, 3, 1, 2),
        ItemTreeNode::item_node(0, 4, 2, 3),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(NestedClips, outer), KORVA_ITEM(NestedClips, middle),
                          KORVA_ITEM(NestedClips, inner), KORVA_ITEM(NestedClips, leaf)};
    }
};

// Turns the weak entries into plain pointers that can be compared by identity, with null for a
// clip whose component is gone. The pointers keep nothing alive, so the caller must hold the
// component while using them.
std::vector<const Clip*> listed(const SharedVector<VWeakMapped<ItemTreeVTable, Clip>>& clips) {
    std::vector<const Clip*> result;
    for (const auto& clip : clips) {
        const auto strong = clip.upgrade();
        result.push_back(strong ? strong->get() : nullptr);
    }
    return result;
}

TEST(VisibilityClips, AreListedFromTheItemOutwards) {
    const auto clips = make_root_component<NestedClips>();
    clips->outer.is_visibility_clip.set(true);
    clips->inner.is_visibility_clip.set(true);
    const std::vector<const Clip*> both = {&clips->inner, &clips->outer};
    EXPECT_EQ(listed(visibility_clips(ItemRc(clips, 3))), both);
    // An item that is itself a visibility clip starts its own list, so asking from inner gives the
    // same two entries as asking from the leaf.
    EXPECT_EQ(listed(visibility_clips(ItemRc(clips, 2))), both);
    EXPECT_EQ(listed(visibility_clips(ItemRc(clips, 1))), std::vector<const Clip*>{&clips->outer});
}

TEST(VisibilityClips, AClipThatIsNoVisibilityClipIsNeverListed) {
    const auto clips = make_root_component<NestedClips>();
    for (bool clipping : {false, true}) {
        // Whether a clip is listed depends on is_visibility_clip, which stays unset here, and not
        // on whether it currently clips.
        clips->middle.clip.set(clipping);
        EXPECT_TRUE(visibility_clips(ItemRc(clips, 3)).is_empty());
    }
}

TEST(VisibilityClips, ListedClipsDoNotKeepTheirComponentAlive) {
    auto clips = make_root_component<NestedClips>();
    clips->inner.is_visibility_clip.set(true);
    const SharedVector<VWeakMapped<ItemTreeVTable, Clip>> list = visibility_clips(ItemRc(clips, 3));
    ASSERT_EQ(list.len(), 1u);
    // Assigning a new component drops the last strong reference to the old one. The list still has
    // its entry, but upgrading it must fail.
    clips = make_root_component<NestedClips>();
    EXPECT_FALSE(list[0].upgrade());
}

TEST_F(ItemVisibilityTest, ScrollingIntoViewMovesTheFlickableAroundTheItem) {
    set_geometry(8, {{2, 100}, {70, 10}});
    try_scroll_into_visible(at(8));
    // Content y 100 to 110 now ends at the flickable's bottom edge, 40 down.
    EXPECT_EQ(scene->flickable.content_y.get(), LogicalLength(-70));
    // The row spans x 2 to 72 and already fits in the 80 wide flickable, so only y changes: 40 -
    // 110 = -70.
    EXPECT_EQ(scene->flickable.content_x.get(), LogicalLength(0));

    // The offset is put back first, so that the final check shows that neither of the next two
    // calls moved it.
    scene->flickable.content_y.set(LogicalLength(-30));
    try_scroll_into_visible(at(5)); // no flickable around it
    try_scroll_into_visible(at(4)); // the flickable itself is not inside one
    EXPECT_EQ(scene->flickable.content_y.get(), LogicalLength(-30));
}

} // namespace
} // namespace korva
