#include "demo/ui/globals.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

constexpr Color DARK_BACKGROUND = Color::from_argb_encoded(0xff1c1c1c);
constexpr Color LIGHT_BACKGROUND = Color::from_argb_encoded(0xfffafafa);

class FluentPaletteTest : public ::testing::Test {
protected:
    // The context is shared beyond one test, so a scheme left at Dark would carry over.
    ~FluentPaletteTest() override { scheme().set(ColorScheme::Unknown); }

    Property<ColorScheme>& scheme() const { return global_context()->inner().color_scheme; }

    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    Rc<described::SharedGlobals> globals = described::SharedGlobals::make(ItemTreeWeak());
    described::FluentPalette& palette() const { return *globals->fluent_palette; }
};

TEST_F(FluentPaletteTest, TheBackgroundFollowsTheContextsColorScheme) {
    const struct {
        ColorScheme reported;
        Color background;
    } cases[] = {
        {ColorScheme::Unknown, LIGHT_BACKGROUND},
        {ColorScheme::Dark, DARK_BACKGROUND},
        {ColorScheme::Light, LIGHT_BACKGROUND},
        {ColorScheme::Unknown, LIGHT_BACKGROUND},
    };
    for (const auto& c : cases) {
        scheme().set(c.reported);
        EXPECT_EQ(palette().color_scheme.get(), c.reported);
        EXPECT_EQ(palette().background.get(), Brush(c.background));
    }
}

} // namespace
} // namespace korva
