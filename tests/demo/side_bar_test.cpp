// The main window's side bar: its two-row model, the icon column laid out from the top, the
// repeated icons that follow and set the current page, and the settings icon.
#include "core/item_tree/item_rc.h"
#include "core/layout/layout_info.h"
#include "demo/assets/embedded_images.h"
#include "demo/ui/side_bar.h"
#include "support/main_window_scene.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace korva {
namespace {

// Works on the side bar inside a whole main window, so that the icons are bound to the real page
// state.
class SideBarTest : public ::testing::Test, protected testing::MainWindowScene {
protected:
    const described::SideBar& side_bar() const { return inner().side_bar; }
    ItemTreeRc icon(std::uint32_t row) const { return *side_bar().icons.instance_at(row); }
    // The reference stays good as long as the repeater holds the instance for this row.
    described::SideBarIcons& repeated(std::uint32_t row) const {
        return *side_bar().icons.instance_at(row)->get();
    }
    // A lit icon shows its picture in white.
    bool lit(std::uint32_t row) const {
        return repeated(row).image.colorize.get() == Brush(Color::from_argb_encoded(0xffffffff));
    }
};

TEST_F(SideBarTest, TheModelHoldsTheHomeAndInkPagesWithTheirPictures) {
    // First the model's rows, then the picture each instance took from its row. The settings icon
    // is not in the model and brings its own picture.
    EXPECT_EQ(side_bar().model.get().iter().collect(),
              (std::vector<described::SideBarRow>{
                  {described::Pages::Home, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_0)},
                  {described::Pages::Ink, Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_1)},
              }));
    EXPECT_EQ(repeated(0).image.source.get(),
              Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_0));
    EXPECT_EQ(repeated(1).image.source.get(),
              Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_1));
    EXPECT_EQ(side_bar().settings_icon.image.source.get(),
              Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_2));
}

TEST_F(SideBarTest, RepeatedIconsStandInTheColumnOnePerRow) {
    // Both instances must exist before the loop dereferences them, hence an assertion that ends
    // the test.
    ASSERT_EQ(side_bar().icons.range(), (IndexRange{0, 2}));
    for (std::uint32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        ItemWeak parent;
        // A repeated instance is an item tree of its own. Its parent node is the repeater's place
        // in the main window's tree, and its subtree index is the model row.
        icon(row).vtable()->parent_node(icon(row).borrow(), parent);
        EXPECT_EQ(parent.index(), MainWindowInner::SIDE_BAR_ICONS);
        EXPECT_EQ(icon(row).vtable()->subtree_index(icon(row).borrow()), row);
        // Top padding 12, then 36-pixel icons 12 pixels apart.
        EXPECT_EQ(ItemRc(icon(row), 0).geometry(),
                  (LogicalRect{{0, 12 + 48.0f * static_cast<float>(row)}, {36, 36}}));
    }
    // Row 1 starts at 12 + 48 = 60 in the column, which itself stands 6 from the left.
    EXPECT_EQ(window_position(ItemRc(icon(1), 0)), (LogicalPoint{6, 60}));
}

TEST_F(SideBarTest, TheColumnIsAsWideAsAnIconAndCentredInTheBar) {
    const LayoutInfo across = side_bar().layout_info(Orientation::Horizontal);
    const LayoutInfo along = side_bar().layout_info(Orientation::Vertical);
    EXPECT_EQ(across.preferred, 36);
    // There is padding at the top but none at the bottom, so two icons ask for 96.
    EXPECT_EQ(along.preferred, 12 + 36 + 12 + 36);
    // The column takes the full 272 although it prefers 96; the icons stay at its top.
    EXPECT_EQ(item(MainWindowInner::ICON_COLUMN).geometry(), (LogicalRect{{6, 0}, {36, 272}}));
}

TEST_F(SideBarTest, RepeatedIconsFollowAndSetTheCurrentPage) {
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1));
    // An open subpage is set first, so that the click can be seen to close it.
    state().current_subpage.set(described::SubPage::Copy);
    // Calls the touch area's callback directly, without pointer events or hit testing.
    repeated(1).touch_area.clicked.call(std::tuple<>());
    EXPECT_EQ(state().current_page.get(), described::Pages::Ink);
    EXPECT_EQ(state().current_subpage.get(), described::SubPage::None);
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(side_bar().settings_icon.active.get());
}

TEST_F(SideBarTest, TheSettingsIconShowsTheSettingsPageAndLeavesTheSubPage) {
    state().current_subpage.set(described::SubPage::Scan);
    inner().side_bar.settings_icon.touch_area.clicked.call(std::tuple<>());
    EXPECT_EQ(state().current_page.get(), described::Pages::Settings);
    // Leaving means closing: the subpage goes from Scan back to None together with the change of
    // page.
    EXPECT_EQ(state().current_subpage.get(), described::SubPage::None);
    EXPECT_TRUE(side_bar().settings_icon.active.get());
    // The settings page has no row in the model, so the home icon goes dark when it is shown.
    EXPECT_FALSE(lit(0));
}

} // namespace
} // namespace korva
