// A flickable, a layout over what a page frame's user adds to it, a cell sized by its own
// layout and a column of pictures (scroll_host.kui), as the UI compiler generates them.
#include "core/item_tree/item_rc.h"
#include "core/properties/dependency_list.h"
#include "scroll_host.h"
#include "support/page_host.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

using generated::ScrollHostInner;

constexpr float PAGE_WIDTH = 400;
constexpr float PAGE_HEIGHT = 272;
constexpr float HEADER_HEIGHT = 45;
constexpr float CONTENT_PADDING = 4;
constexpr float CONTENT_SPACING = 4;
constexpr float TILE_WIDTH = 104;
constexpr float ROW_HEIGHT = 50;
constexpr float LIST_SPACING = 8;
constexpr float LIST_PADDING = 8;
constexpr std::uint32_t ROWS = 4;

class ScrollHostTest : public ::testing::Test {
protected:
    static bool use_test_windows() {
        testing::use_page_area_windows();
        return true;
    }

    ScrollHostInner& inner() const { return const_cast<ScrollHostInner&>(*host.component()); }
    ItemTreeRc root() const {
        inner()
            .globals.value()
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
        return ItemTreeRc(host.component());
    }
    LogicalRect at(std::uint32_t node) const { return ItemRc(root(), node).geometry(); }

    bool windows_ready = use_test_windows();
    generated::ScrollHost host = generated::ScrollHost::create().unwrap();
};

// The tile column is as wide as its tiles, which do not stretch; the viewport takes the rest.
TEST_F(ScrollHostTest, TheAddedChildrenAreLaidOutInTheContentArea) {
    const float content_height = PAGE_HEIGHT - HEADER_HEIGHT;
    EXPECT_EQ(at(ScrollHostInner::TILES),
              (LogicalRect{{CONTENT_PADDING, 0}, {TILE_WIDTH, content_height}}));
    const float viewport_x = CONTENT_PADDING + TILE_WIDTH + CONTENT_SPACING;
    EXPECT_EQ(at(ScrollHostInner::VIEWPORT),
              (LogicalRect{{viewport_x, 0},
                           {PAGE_WIDTH - viewport_x - CONTENT_PADDING, content_height}}));
}

// Each tile is as high as its picture at the tile's width: 104 x 96 and 104 x 95 artwork.
TEST_F(ScrollHostTest, APictureTileIsAsHighAsItsPictureAtItsWidth) {
    root();
    ASSERT_EQ(inner().tile.instances_vec().size(), 2u);
    const LogicalRect first = ItemRc(ItemTreeRc(*inner().tile.instance_at(0)), 0).geometry();
    const LogicalRect second = ItemRc(ItemTreeRc(*inner().tile.instance_at(1)), 0).geometry();
    EXPECT_EQ(first, (LogicalRect{{0, 0}, {TILE_WIDTH, 96}}));
    EXPECT_EQ(second, (LogicalRect{{0, 96 + 8}, {TILE_WIDTH, 95}}));
    const LayoutInfo across = (*inner().tile.instance_at(0))->layout_info(Orientation::Horizontal);
    EXPECT_EQ(across.min, TILE_WIDTH);
    EXPECT_EQ(across.max, TILE_WIDTH);
    EXPECT_EQ(across.stretch, 0);
}

// The list is the flickable's content: as high as its rows want, as wide as the viewport, and
// moved with the content's position.
TEST_F(ScrollHostTest, TheFlickablesContentFollowsItsPosition) {
    const float viewport_width = at(ScrollHostInner::VIEWPORT).size.width;
    const float list_height = 2 * LIST_PADDING + ROWS * ROW_HEIGHT + (ROWS - 1) * LIST_SPACING;
    EXPECT_EQ(at(ScrollHostInner::LIST), (LogicalRect{{0, 0}, {viewport_width, list_height}}));
    EXPECT_EQ(inner().viewport.content_height.get().get(), list_height);
    inner().viewport.content_y.set(LogicalLength(-13));
    EXPECT_EQ(at(ScrollHostInner::LIST).origin.y, -13);
    ASSERT_EQ(inner().row.instances_vec().size(), ROWS);
    for (std::uint32_t row = 0; row < ROWS; ++row) {
        SCOPED_TRACE(row);
        const LogicalRect placed = ItemRc(ItemTreeRc(*inner().row.instance_at(row)), 0).geometry();
        EXPECT_EQ(placed, (LogicalRect{{0, LIST_PADDING + static_cast<float>(row) *
                                                              (ROW_HEIGHT + LIST_SPACING)},
                                       {viewport_width, ROW_HEIGHT}}));
    }
}

TEST_F(ScrollHostTest, TheFlickablesSettingsAreConstants) {
    root();
    EXPECT_TRUE(inner().viewport.interactive.get());
    EXPECT_TRUE(inner().viewport.mouse_drag_pan_enabled.get());
    EXPECT_TRUE(
        detail::is_constant_head_word(inner().viewport.interactive.handle().dependencies()));
}

} // namespace
} // namespace korva
