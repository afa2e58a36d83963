#include "core/rendering/dirty_region.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

LogicalBox box(float x0, float y0, float x1, float y1) {
    return LogicalBox{{x0, y0}, {x1, y1}};
}

std::vector<LogicalBox> boxes_of(const DirtyRegion& region) {
    return {region.iter().begin(), region.iter().end()};
}

TEST(DirtyRegionTest, EmptyBoxesAreNeverStored) {
    DirtyRegion region;
    region.add_box(box(10, 10, 10, 20));
    region.add_box(box(10, 10, 5, 20));
    region.add_rect(LogicalRect{{0, 0}, {0, 0}});
    EXPECT_TRUE(region.is_empty());
}

TEST(DirtyRegionTest, ContainedBoxesChangeNothingAndContainingOnesReplace) {
    DirtyRegion region;
    region.add_box(box(0, 0, 100, 100));
    region.add_box(box(10, 10, 20, 20));
    EXPECT_EQ(boxes_of(region), std::vector<LogicalBox>{box(0, 0, 100, 100)});

    DirtyRegion small;
    small.add_box(box(0, 0, 10, 10));
    small.add_box(box(200, 0, 210, 10));
    small.add_box(box(50, 50, 60, 60));
    // Covers the first and the last: both give way, the middle one stays.
    small.add_box(box(0, 0, 100, 100));
    EXPECT_EQ(boxes_of(small),
              (std::vector<LogicalBox>{box(200, 0, 210, 10), box(0, 0, 100, 100)}));
}

TEST(DirtyRegionTest, AFourthBoxMergesWhereTheAreaGrowsLeast) {
    DirtyRegion region;
    region.add_box(box(0, 0, 10, 10));
    region.add_box(box(100, 0, 110, 10));
    region.add_box(box(0, 100, 10, 110));
    region.add_box(box(100, 12, 110, 20));
    EXPECT_EQ(boxes_of(region), (std::vector<LogicalBox>{box(0, 0, 10, 10), box(100, 0, 110, 20),
                                                         box(0, 100, 10, 110)}));
    // Equal growth: the first box wins.
    DirtyRegion tie;
    tie.add_box(box(0, 0, 10, 10));
    tie.add_box(box(20, 0, 30, 10));
    tie.add_box(box(500, 500, 510, 510));
    tie.add_box(box(10, 0, 20, 10));
    EXPECT_EQ(boxes_of(tie).front(), box(0, 0, 20, 10));
}

TEST(DirtyRegionTest, UnionIntersectionAndDrawing) {
    DirtyRegion a(LogicalRect{{0, 0}, {10, 10}});
    const DirtyRegion b(LogicalRect{{50, 50}, {10, 10}});
    const DirtyRegion both = a.union_with(b);
    EXPECT_EQ(both.count(), 2u);
    const DirtyRegion clipped = both.intersection(LogicalRect{{5, 5}, {20, 20}});
    EXPECT_EQ(boxes_of(clipped), std::vector<LogicalBox>{box(5, 5, 10, 10)});
    EXPECT_TRUE(both.draw_intersects(LogicalRect{{9, 9}, {5, 5}}));
    // Touching edges do not count.
    EXPECT_FALSE(both.draw_intersects(LogicalRect{{10, 0}, {5, 5}}));
    EXPECT_EQ(both.bounding_box(), box(0, 0, 60, 60));
}

TEST(DirtyRegionDeathTest, NotANumberWhileMergingIsFatal) {
    // An endless box grows by infinity minus infinity.
    const float inf = std::numeric_limits<float>::infinity();
    DirtyRegion region;
    region.add_box(box(-inf, 0, inf, 10));
    region.add_box(box(100, 100, 110, 110));
    region.add_box(box(0, 100, 10, 110));
    EXPECT_DEATH(region.add_box(box(0, 20, 5, 25)),
                 "^called `Option::unwrap\\(\\)` on a `None` value\n$");
}

} // namespace
} // namespace korva
