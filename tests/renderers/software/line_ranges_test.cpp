/*
 * Turns a region made of boxes, which may overlap, into sorted ranges of pixels per line. The
 * ranges of a line hold for the lines after it until the next line where they change, so a caller
 * can compute them once and reuse them. The tests build up from merging single ranges, through the
 * ranges of one line, to a walk over a region clipped to a rectangle.
 */
#include "renderers/software/line_ranges.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace korva {
namespace {

// Takes two corners, the second one exclusive, unlike PhysicalRectI16, which is an origin and a
// size.
PhysicalBoxI16 box(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
    return {{x0, y0}, {x1, y1}};
}

PhysicalRegion region_of(std::initializer_list<PhysicalBoxI16> boxes) {
    PhysicalRegion region;
    for (const PhysicalBoxI16& b : boxes) {
        region.push(b);
    }
    return region;
}

std::vector<Range> ranges_of(const LineRanges& ranges) {
    return {ranges.iter().begin(), ranges.iter().end()};
}

// The end of a range is exclusive, so {0, 5} and {5, 8} share no pixel but leave no gap either,
// and become one range.
TEST(LineRangesTest, RangesStaySortedAndMergeWhenTheyTouchOrOverlap) {
    LineRanges ranges;
    ranges.add({20, 30});
    ranges.add({0, 5});
    EXPECT_EQ(ranges_of(ranges), (std::vector<Range>{{0, 5}, {20, 30}}));
    ranges.add({5, 8}); // touches the first
    EXPECT_EQ(ranges_of(ranges), (std::vector<Range>{{0, 8}, {20, 30}}));
    ranges.add({7, 21}); // bridges both
    EXPECT_EQ(ranges_of(ranges), (std::vector<Range>{{0, 30}}));
}

TEST(LineRangesTest, RegionLineRangesGivesTheNextLineWhereTheRangesChange) {
    const PhysicalRegion region =
        region_of({box(0, 10, 50, 20), box(40, 15, 80, 40), box(100, 30, 120, 35)});
    LineRanges ranges;
    EXPECT_EQ(region_line_ranges(region, 0, ranges), std::optional<std::int16_t>(10));
    EXPECT_TRUE(ranges_of(ranges).empty());
    EXPECT_EQ(region_line_ranges(region, 10, ranges), std::optional<std::int16_t>(15));
    EXPECT_EQ(ranges_of(ranges), (std::vector<Range>{{0, 50}}));
    EXPECT_EQ(region_line_ranges(region, 15, ranges), std::optional<std::int16_t>(20));
    EXPECT_EQ(ranges_of(ranges), (std::vector<Range>{{0, 80}}));
    EXPECT_EQ(region_line_ranges(region, 32, ranges), std::optional<std::int16_t>(35));
    EXPECT_EQ(ranges_of(ranges), (std::vector<Range>{{40, 80}, {100, 120}}));
    EXPECT_EQ(region_line_ranges(region, 40, ranges), std::nullopt);
}

// Counts the visits of every pixel of a 60 × 40 area.
struct VisitCounter {
    std::vector<int> visits = std::vector<int>(60 * 40, 0);
    // Stored row by row, 60 to a row; x must be below 60 and y below 40.
    int& at(int x, int y) { return visits[static_cast<std::size_t>(y * 60 + x)]; }
};

TEST(LineRangesTest, ForeachRangesVisitsEachPixelOfTheRegionOnce) {
    // Three overlapping boxes.
    const PhysicalRegion region =
        region_of({box(0, 0, 30, 20), box(10, 10, 50, 30), box(20, 5, 25, 40)});
    // Covers x from 5 to 44 and y from 2 to 31, so it cuts through the boxes on several sides.
    const PhysicalRectI16 rect{{5, 2}, {40, 30}};
    VisitCounter counter;
    foreach_ranges(region, rect, [&](std::int16_t line, std::int16_t begin, std::int16_t end) {
        for (int x = begin; x < end; ++x) {
            ++counter.at(x, line);
        }
    });
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool in_rect = x >= 5 && x < 45 && y >= 2 && y < 32;
            bool in_region = false;
            for (const PhysicalBoxI16& b : region.iter_box()) {
                in_region =
                    in_region || (x >= b.min.x && x < b.max.x && y >= b.min.y && y < b.max.y);
            }
            // Checks the whole area, so a visit outside the rectangle or the region fails as well
            // as a missing or double one.
            EXPECT_EQ(counter.at(x, y), in_rect && in_region ? 1 : 0) << x << ", " << y;
        }
    }
}

TEST(LineRangesTest, ForeachRangesStopsAfterTheRegion) {
    const PhysicalRegion region = region_of({box(0, 0, 10, 5)});
    int lines = 0;
    // The region has one range on each of its 5 lines; the other 995 lines of the rectangle cause
    // no calls.
    foreach_ranges(region, PhysicalRectI16{{0, 0}, {10, 1000}},
                   [&](std::int16_t, std::int16_t, std::int16_t) { ++lines; });
    EXPECT_EQ(lines, 5);
}

TEST(PhysicalRegionTest, IntersectionAndBoundingRect) {
    const PhysicalRegion region = region_of({box(0, 0, 10, 10), box(20, 20, 30, 30)});
    EXPECT_EQ(region.bounding_rect(), (PhysicalRectI16{{0, 0}, {30, 30}}));
    // The rectangle reaches from 5 to 15. It cuts the first box to 5 to 10 and misses the second,
    // which is dropped and not kept as an empty box.
    const PhysicalRegion clipped = region.intersection({{5, 5}, {10, 10}});
    ASSERT_EQ(clipped.count(), 1u);
    EXPECT_EQ(clipped.iter_box()[0], box(5, 5, 10, 10));
    EXPECT_TRUE(PhysicalRegion().bounding_rect().is_empty());
}

} // namespace
} // namespace korva
