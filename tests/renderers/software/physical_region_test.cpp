/*
 * Turns dirty boxes in logical coordinates into whole pixels of the drawing buffer. On the way a
 * box is scaled, widened to full pixels, cut to the window and turned with the buffer, and the
 * tests take up these steps one after the other. Boxes keep their order, and one with nothing left
 * inside the window disappears.
 */
#include "renderers/software/physical_region.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

LogicalBox logical(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y1}};
}
PhysicalBoxI16 pixels(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
    return {{x0, y0}, {x1, y1}};
}

std::vector<PhysicalBoxI16> boxes_of(const PhysicalRegion& region) {
    return {region.iter_box().begin(), region.iter_box().end()};
}

DirtyRegion dirty_of(std::initializer_list<LogicalBox> boxes) {
    DirtyRegion region;
    for (const LogicalBox& b : boxes) {
        region.add_box(b);
    }
    return region;
}

TEST(PhysicalRegionTest, BoxesAreScaledAndRoundedOutwards) {
    const FrameGeometry frame{{480, 272}, ScaleFactor(1.5f)};
    const PhysicalRegion region = to_physical_region(
        dirty_of({logical(10.2f, 3, 20, 7.1f), logical(100, 100, 101, 101)}), frame);
    // 15.3 .. 30 and 4.5 .. 10.65; 150 .. 151.5 on both axes.
    EXPECT_EQ(boxes_of(region),
              (std::vector<PhysicalBoxI16>{pixels(15, 4, 30, 11), pixels(150, 150, 152, 152)}));
}

TEST(PhysicalRegionTest, BoxesAreCutToTheWindowAndDroppedWhenNothingIsLeft) {
    const FrameGeometry frame{{100, 50}, ScaleFactor(1)};
    // The first box loses its negative part and the second is cut at (100, 50). The third starts
    // at x = 120, to the right of the window, and is dropped.
    const PhysicalRegion region = to_physical_region(
        dirty_of({logical(-20, -5, 30, 10), logical(90, 40, 300, 300), logical(120, 0, 130, 10)}),
        frame);
    EXPECT_EQ(boxes_of(region),
              (std::vector<PhysicalBoxI16>{pixels(0, 0, 30, 10), pixels(90, 40, 100, 50)}));
}

// A quarter turn lays the window's top edge along the buffer's right edge; the boxes are cut to
// the window before they are turned.
TEST(PhysicalRegionTest, BoxesAreTurnedIntoTheBuffer) {
    const DirtyRegion dirty = dirty_of({logical(10, 5, 30, 15), logical(90, 40, 120, 60)});
    // For Rotate90 a point (x, y) goes to (50 - y, x), 50 being the window height. The first box
    // spans y from 5 to 15, which becomes x from 35 to 45, and its x range from 10 to 30 becomes
    // its y range.
    const struct {
        RenderingRotation rotation;
        std::vector<PhysicalBoxI16> expected;
    } cases[] = {
        {RenderingRotation::NoRotation, {pixels(10, 5, 30, 15), pixels(90, 40, 100, 50)}},
        {RenderingRotation::Rotate90, {pixels(35, 10, 45, 30), pixels(0, 90, 10, 100)}},
        {RenderingRotation::Rotate180, {pixels(70, 35, 90, 45), pixels(0, 0, 10, 10)}},
        {RenderingRotation::Rotate270, {pixels(5, 70, 15, 90), pixels(40, 0, 50, 10)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rotation));
        EXPECT_EQ(boxes_of(to_physical_region(dirty, {{100, 50}, ScaleFactor(1), c.rotation})),
                  c.expected);
    }
}

using PhysicalRegionDeathTest = ::testing::Test;

TEST_F(PhysicalRegionDeathTest, ABoxBeyondSixteenBitsIsFatal) {
    // Cutting to the window would bring 40000 down to 100, but the box is fatal all the same: the
    // largest 16-bit value is 32767, and the limit applies to the uncut box.
    const DirtyRegion dirty = dirty_of({logical(0, 0, 40000, 10)});
    EXPECT_DEATH(to_physical_region(dirty, {{100, 50}, ScaleFactor(1)}),
                 "^called `Option::unwrap\\(\\)` on a `None` value\n$");
}

} // namespace
} // namespace korva
