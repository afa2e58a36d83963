// A component that takes its constraints from the layout inside it (padded_column.kui), and the
// sides of a layout's padding given one by one.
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

} // namespace
} // namespace korva
