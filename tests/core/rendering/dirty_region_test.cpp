/*
 * Feeds boxes to a DirtyRegion and checks which ones it keeps, how it merges, unites and clips
 * them, and what it reports as overlapping. Most tests add boxes in a fixed order and read the
 * stored list back through boxes_of, so the expected values depend on slot order as well as on
 * geometry. The region keeps up to three separate boxes here, and a fourth is merged into one of
 * them.
 */
#include "core/rendering/dirty_region.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

// Takes two corners, unlike the rectangle literals in these tests, which are an origin and a size:
// {{10, 10}, {10, 10}} spans 10 to 20.
LogicalBox box(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}

std::vector<LogicalBox> boxes_of(const DirtyRegion& region) {
    return {region.iter().begin(), region.iter().end()};
}

TEST(DirtyRegionTest, EmptyBoxesAreNeverStored) {
    DirtyRegion region;
    region.add_box(box(0, 0, 0, 10));
    region.add_box(box(0, 0, 10, 0));
    // The second corner lies before the first, so the box is inverted and counts as empty.
    region.add_box(box(5, 5, 1, 1));
    region.add_rect({{0, 0}, {-3, 4}});
    EXPECT_TRUE(region.is_empty());
}

TEST(DirtyRegionTest, ContainedBoxesChangeNothingAndContainingBoxesReplace) {
    DirtyRegion region;
    region.add_box(box(0, 0, 10, 10));
    region.add_box(box(2, 2, 5, 5));
    EXPECT_EQ(boxes_of(region), std::vector{box(0, 0, 10, 10)});

    region.add_box(box(20, 0, 30, 10));
    region.add_box(box(40, 0, 50, 10));
    // Covers the first and the third box: both go, the last box moves into the freed slot.
    region.add_box(
        box(-1, -1, 51, 5).union_with(box(-1, -1, 11, 11)).union_with(box(39, -1, 51, 11)));
    // The united box spans -1 to 51 across and -1 to 11 down, which also takes in the box from 20
    // to 30, so a single box is left.
    EXPECT_EQ(boxes_of(region), std::vector{box(-1, -1, 51, 11)});
}

TEST(DirtyRegionTest, AFourthBoxMergesWhereTheAreaGrowsLeast) {
    DirtyRegion region;
    region.add_box(box(0, 0, 10, 10));
    region.add_box(box(100, 0, 110, 10));
    region.add_box(box(0, 100, 10, 110));
    // Joining the second box gives an area of 200, the first 2200 and the third 10780, while each
    // stored box has 100.
    region.add_box(box(100, 12, 110, 20)); // next to the second box
    EXPECT_EQ(boxes_of(region),
              (std::vector{box(0, 0, 10, 10), box(100, 0, 110, 20), box(0, 100, 10, 110)}));
}

TEST(DirtyRegionTest, ATieGoesToTheLowerIndex) {
    DirtyRegion region;
    region.add_box(box(0, 0, 10, 10));
    region.add_box(box(40, 0, 50, 10));
    region.add_box(box(0, 100, 10, 110));
    // Joining either of the first two boxes gives an area of 300; joining the third gives 3300.
    region.add_box(box(20, 0, 30, 10)); // as far from the first as from the second
    EXPECT_EQ(boxes_of(region),
              (std::vector{box(0, 0, 30, 10), box(40, 0, 50, 10), box(0, 100, 10, 110)}));
}

TEST(DirtyRegionTest, UnionAddsTheOtherBoxesInOrder) {
    DirtyRegion a;
    a.add_box(box(0, 0, 10, 10));
    DirtyRegion b;
    b.add_box(box(5, 5, 8, 8));
    b.add_box(box(20, 20, 30, 30));
    // The box from 5 to 8 lies inside the one already in a and vanishes.
    EXPECT_EQ(boxes_of(a.union_with(b)), (std::vector{box(0, 0, 10, 10), box(20, 20, 30, 30)}));
    EXPECT_EQ(boxes_of(a), std::vector{box(0, 0, 10, 10)});
    EXPECT_EQ(a.union_with(b).bounding_box(), box(0, 0, 30, 30));
    EXPECT_EQ(DirtyRegion().bounding_box(), LogicalBox());
}

TEST(DirtyRegionTest, IntersectionClipsAndDropsEmptyBoxes) {
    DirtyRegion region;
    region.add_box(box(-10, -10, 5, 5));
    region.add_box(box(200, 200, 300, 300));
    region.add_box(box(50, 50, 60, 60));
    const DirtyRegion clipped = region.intersection({{0, 0}, {100, 100}});
    // The box starting at 200 lies outside the clip and leaves no empty entry behind.
    EXPECT_EQ(boxes_of(clipped), (std::vector{box(0, 0, 5, 5), box(50, 50, 60, 60)}));
}

TEST(DirtyRegionTest, DrawIntersectsNeedsAPositiveOverlap) {
    const DirtyRegion region(LogicalRect{{10, 10}, {10, 10}});
    EXPECT_TRUE(region.draw_intersects({{19, 19}, {5, 5}}));
    EXPECT_FALSE(region.draw_intersects({{20, 10}, {5, 5}})); // touches the right edge
    EXPECT_FALSE(region.draw_intersects({{10, 5}, {10, 5}})); // touches the top edge
    EXPECT_FALSE(DirtyRegion().draw_intersects({{0, 0}, {100, 100}}));
}

using DirtyRegionDeathTest = ::testing::Test;

// An infinitely wide box grows by infinity minus infinity.
TEST_F(DirtyRegionDeathTest, NotANumberInTheMergeIsFatal) {
    const float infinity = std::numeric_limits<float>::infinity();
    DirtyRegion region;
    region.add_box(box(-infinity, 0, infinity, 10));
    region.add_box(box(0, 100, 10, 110));
    region.add_box(box(0, 200, 10, 210));
    // The first three boxes only fill the region; growth is first compared when the fourth
    // arrives.
    EXPECT_DEATH(region.add_box(box(0, 20, 10, 30)),
                 "called `Option::unwrap\\(\\)` on a `None` value");
}

} // namespace
} // namespace korva
