/*
 * Checks how window positions and sizes move between logical and physical units, and that the
 * either-kind wrappers convert just when the stored kind differs from the one asked for.
 */
#include "core/geometry/window_geometry.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(WindowGeometryTest, PositionsConvertThroughTheScaleFactor) {
    const ScaleFactor scale(2);
    EXPECT_EQ((PhysicalPosition{101, -7}.to_logical(scale)), (LogicalPosition{50.5f, -3.5f}));
    // The products 101.4 and -7.4 lose their fractions, since physical positions are whole pixels.
    EXPECT_EQ((LogicalPosition{50.7f, -3.7f}.to_physical(scale)), (PhysicalPosition{101, -7}));
    EXPECT_EQ(LogicalPosition::from_point({1, 2}).to_point(), (LogicalPoint{1, 2}));
}

TEST(WindowGeometryTest, PhysicalSizeTruncatesToUnsigned) {
    const ScaleFactor scale(1.5f);
    // 100.5 * 1.5 = 150.75 is cut to 150, not rounded up.
    EXPECT_EQ(PhysicalSize::from_logical({100.5f, 10}, scale), (PhysicalSize{150, 15}));
    // A negative extent becomes 0 instead of wrapping to a huge unsigned number.
    EXPECT_EQ(PhysicalSize::from_logical({-3, 10}, scale), (PhysicalSize{0, 15}));
    EXPECT_EQ((PhysicalSize{480, 272}.to_logical(ScaleFactor(2))), (LogicalSize{240, 136}));
}

TEST(WindowGeometryTest, WindowSizesAndPositionsOfEitherKindBecomePhysical) {
    const ScaleFactor scale(2);
    EXPECT_EQ((WindowSize{LogicalSize{240, 136.6f}}.to_physical(scale)), (PhysicalSize{480, 273}));
    // Already physical, so the scale of 2 leaves it unchanged.
    EXPECT_EQ((WindowSize{PhysicalSize{480, 272}}.to_physical(scale)), (PhysicalSize{480, 272}));
    EXPECT_EQ((WindowSize{PhysicalSize{480, 272}}.to_logical(scale)), (LogicalSize{240, 136}));
    EXPECT_EQ((WindowPosition{LogicalPosition{5, 6}}.to_physical(scale)),
              (PhysicalPosition{10, 12}));
    EXPECT_EQ((WindowPosition{PhysicalPosition{5, 6}}.to_physical(scale)),
              (PhysicalPosition{5, 6}));
}

} // namespace
} // namespace korva
