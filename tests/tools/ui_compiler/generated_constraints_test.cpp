// A component that takes its constraints from the layout inside it (padded_column.kui), and the
// sides of a layout's padding given one by one, and a layout solved again only when what it
// lays out along changes.
#include "padded_column.h"
#include "support/page_host.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(GeneratedConstraintsTest, TheComponentAsksForWhatItsLayoutAsksFor) {
    testing::use_page_area_windows();
    const generated::PaddedColumnHost host = generated::PaddedColumnHost::create().unwrap();
    const generated::PaddedColumn& column = host.component()->column;
    // Along the column: 5 above, 10, 2 apart, 20, nothing below. Across it the cells' own
    // widths constrain nothing: 3 on the left, nothing on the right.
    const LayoutInfo along = column.layout_info(Orientation::Vertical);
    EXPECT_EQ(along.preferred, 5 + 10 + 2 + 20);
    EXPECT_EQ(along.min, 5 + 10 + 2 + 20);
    const LayoutInfo across = column.layout_info(Orientation::Horizontal);
    EXPECT_EQ(across.preferred, 3);
    EXPECT_EQ(across.min, 3);

    const auto geometry = [&](generated::PaddedColumn::Node node) {
        // The column's nodes follow the window's.
        return ItemRc(host.component(), 1 + node).geometry();
    };
    EXPECT_EQ(geometry(generated::PaddedColumn::STACK), (LogicalRect{{0, 0}, {3, 100}}));
    EXPECT_EQ(geometry(generated::PaddedColumn::FIRST), (LogicalRect{{0, 5}, {8, 10}}));
    EXPECT_EQ(geometry(generated::PaddedColumn::SECOND), (LogicalRect{{0, 17}, {6, 20}}));
}

// A vertical layout is solved over its element's height alone: a new width leaves the solved
// cells valid, which would otherwise be solved again, measuring every cell, at each change.
TEST(GeneratedConstraintsTest, ALayoutIsNotSolvedAgainWhenOnlyItsCrossSizeChanges) {
    testing::use_page_area_windows();
    const generated::NarrowingColumnHost host = generated::NarrowingColumnHost::create().unwrap();
    const generated::NarrowingColumnHostInner& inner = *host.component();
    const auto geometry = [&](generated::NarrowingColumnHostInner::Node node) {
        return ItemRc(host.component(), node).geometry();
    };
    EXPECT_EQ(geometry(generated::NarrowingColumnHostInner::BOTTOM),
              (LogicalRect{{0, 52}, {50, 48}}));
    ASSERT_FALSE(inner.column_layout_cache.is_dirty());
    host.set_column_width(LogicalLength(30));
    EXPECT_FALSE(inner.column_layout_cache.is_dirty());
    EXPECT_EQ(geometry(generated::NarrowingColumnHostInner::BOTTOM),
              (LogicalRect{{0, 52}, {30, 48}}));
}

} // namespace
} // namespace korva
