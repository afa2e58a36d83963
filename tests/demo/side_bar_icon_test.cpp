// The side-bar icon as the main window uses it: the settings icon, a sub-component of the
// root, and the icons of the side bar's column, each the icon of a repeated instance.
#include "core/item_tree/item_rc.h"
#include "core/properties/dependency_list.h"
#include "demo/ui/side_bar.h"
#include "support/main_window_scene.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <tuple>

namespace korva {
namespace {

// Gives access to the settings icon as a member of the side bar and to the column's icons as
// instances of a repeater.
class SideBarIconTest : public ::testing::Test, protected testing::MainWindowScene {
protected:
    const described::SideBarIcon& settings() const { return inner().side_bar.settings_icon; }
    // The row must have an instance, since the result is dereferenced at once; the column has rows
    // 0 and 1.
    ItemTreeRc column_icon(std::uint32_t row) const {
        return *inner().side_bar.icons.instance_at(row);
    }
};

TEST_F(SideBarIconTest, LightsUpWhileActive) {
    const Brush active_background = Brush(Color::from_argb_encoded(0xffffffff)).with_alpha(0.1f);
    EXPECT_EQ(settings().root.background.get(), Brush(Color{}));
    EXPECT_EQ(settings().image.colorize.get(), Brush(Color::from_argb_encoded(0xff90a1b9)));
    // Writing the page is enough: the icon's active state is bound to it, and background and tint
    // follow on the next read.
    state().current_page.set(described::Pages::Settings);
    EXPECT_EQ(settings().root.background.get(), active_background);
    EXPECT_EQ(settings().image.colorize.get(), Brush(Color::from_argb_encoded(0xffffffff)));
    state().current_page.set(described::Pages::Ink);
    // Moving to a page other than the settings takes the light away again, back to the transparent
    // background and the grey tint of the start.
    EXPECT_EQ(settings().root.background.get(), Brush(Color::from_argb_encoded(0x00000000)));
    EXPECT_EQ(settings().image.colorize.get(), Brush(Color::from_argb_encoded(0xff90a1b9)));
}

TEST_F(SideBarIconTest, ClickingTheTouchAreaInvokesClicked) {
    int clicks = 0;
    described::SideBarIcons& icon = *inner().side_bar.icons.instance_at(1)->get();
    // The handler sits on the icon's own callback while the call below is made on the touch
    // area's, so the count shows that the one forwards to the other.
    icon.clicked.set_handler([&clicks](const std::tuple<>&) { ++clicks; });
    icon.touch_area.clicked.call(std::tuple<>());
    EXPECT_EQ(clicks, 1);
}

TEST_F(SideBarIconTest, ConstantsAreSetAndMarkedConstant) {
    EXPECT_EQ(settings().root.border_radius.get(), LogicalLength(10));
    EXPECT_EQ(settings().image.image_fit.get(), ImageFit::Contain);
    EXPECT_TRUE(settings().touch_area.enabled.get());
    // Reads the mark from the head word of the property's dependency list, because the value alone
    // would look the same for a property that can still change.
    const auto is_constant = [](const PropertyHandle& handle) {
        return detail::is_constant_head_word(handle.dependencies());
    };
    for (const PropertyHandle* handle : std::initializer_list<const PropertyHandle*>{
             &settings().root.border_radius.handle(), &settings().image.image_fit.handle(),
             &settings().touch_area.enabled.handle()}) {
        EXPECT_TRUE(is_constant(*handle));
    }
    // The active state follows the current page and must stay variable; it also shows that the
    // check above can answer no.
    EXPECT_FALSE(is_constant(settings().active.handle()));
}

TEST_F(SideBarIconTest, TheChildrenSitInsideAndAroundTheSquare) {
    // The same parts are reached in two ways: by index in the main window's tree for the settings
    // icon, and by index in the instance's own tree for a repeated one.
    const struct {
        ItemRc image;
        ItemRc touch_area;
    } icons[] = {
        {item(MainWindowInner::SETTINGS_ICON_IMAGE),
         item(MainWindowInner::SETTINGS_ICON_TOUCH_AREA)},
        {ItemRc(column_icon(1), described::SideBarIcons::IMAGE),
         ItemRc(column_icon(1), described::SideBarIcons::TOUCH_AREA)},
    };
    for (const auto& icon : icons) {
        // In the 36-pixel square, (36 - 20) / 2 = 8 centres the picture.
        EXPECT_EQ(icon.image.geometry(), (LogicalRect{{8, 8}, {20, 20}}));
        // The touch area reaches 9 pixels past each edge: 36 + 2 * 9 = 54.
        EXPECT_EQ(icon.touch_area.geometry(), (LogicalRect{{-9, -9}, {54, 54}}));
    }
    // Only the size is compared, as the position comes from the column's layout.
    EXPECT_EQ(ItemRc(column_icon(0), described::SideBarIcons::ROOT).geometry().size,
              (LogicalSize{36, 36}));
}

} // namespace
} // namespace korva
