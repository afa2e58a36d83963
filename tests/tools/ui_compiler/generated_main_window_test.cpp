// The generated main window against the hand-written one: the same node arrays and item
// types, the same geometry, values and constraints, and the same pixels on every page and
// sub-page.
#include "core/item_tree/item_rc.h"
#include "core/layout/orientation.h"
#include "main_window.h"
#include "page_comparison.h"
#include "support/main_window_scene.h"
#include "support/scene_frame.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <tuple>

namespace korva {
namespace {

// Keeps the hand-written window and the generated one alive side by side for each test. The tests
// change both through show() or leave them as created, call settle(), and then compare them node
// by node or frame by frame.
class GeneratedMainWindowTest : public ::testing::Test {
protected:
    // Returns a value only so that it can run as the initializer of a member. The hook is static,
    // so it applies to every generated window created afterwards.
    static bool use_embedded_fonts_for_generated() {
        generated::MainWindowInner::on_window_adapter_created = &test_support::use_embedded_fonts;
        return true;
    }

    testing::MainWindowScene written;
    // Has to stay between the scene and made: the hook must be in place when create() makes the
    // window, or the generated text would not use the embedded fonts.
    bool fonts = use_embedded_fonts_for_generated();
    generated::MainWindow made = generated::MainWindow::create().unwrap();

    // component() gives const access, and this cast opens it for the comparisons that need the
    // inner window.
    generated::MainWindowInner& made_inner() const {
        return const_cast<generated::MainWindowInner&>(*made.component());
    }
    ItemTreeRc made_root() const { return made.component(); }
    // Instantiates the dynamic parts of both windows, so that the pages selected last exist before
    // anything is measured or drawn.
    void settle() const {
        written.settle();
        (*made.component()->globals)
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
    }
    // Both windows showing the same page and sub-page.
    void show(generated::Pages page, generated::SubPage subpage) const {
        // The casts carry the numeric value across, so the two sets of enums must list their
        // values in the same order.
        written.state().current_page.set(static_cast<described::Pages>(page));
        written.state().current_subpage.set(static_cast<described::SubPage>(subpage));
        made.global<generated::PrinterState>()->current_page.set(page);
        made.global<generated::PrinterState>()->current_subpage.set(subpage);
        // Comes last, after page and sub-page are set on both sides, so no mixture of the old and
        // the new selection is instantiated.
        settle();
    }
};

// Works on the static arrays of the two classes. The geometry test depends on this match, as it
// uses the hand-written node indices for the generated tree.
TEST_F(GeneratedMainWindowTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    test_support::expect_same_tree<generated::MainWindowInner, MainWindowInner>();
}

TEST_F(GeneratedMainWindowTest, TheValuesAreTheHandWrittenOnesAndAsConstant) {
    settle();
    const MainWindowInner& w = written.inner();
    const generated::MainWindowInner& m = made_inner();
    EXPECT_EQ(m.window.title.get(), w.window.title.get());
    EXPECT_EQ(m.window.default_font_family.get(), w.window.default_font_family.get());
    EXPECT_EQ(m.window.default_font_size.get(), w.window.default_font_size.get());
    EXPECT_EQ(m.window.background.get(), w.window.background.get());
    EXPECT_EQ(m.page_area.background.get(), w.page_area.background.get());
    EXPECT_EQ(m.screen_frame.border_color.get(), w.screen_frame.border_color.get());
    EXPECT_EQ(m.screen_frame.border_width.get(), w.screen_frame.border_width.get());
    EXPECT_EQ(m.screen_frame.border_radius.get(), w.screen_frame.border_radius.get());
    // Compares only whether the two agree: a pair of properties that are both not constant passes
    // as well. A generated property that has the right value but is constant on one side only is
    // caught here and not by the comparisons above.
    const auto same_constancy = [](const auto& made_property, const auto& written_property) {
        EXPECT_EQ(test_support::is_constant(made_property.handle()),
                  test_support::is_constant(written_property.handle()));
    };
    same_constancy(m.window.title, w.window.title);
    same_constancy(m.window.default_font_family, w.window.default_font_family);
    same_constancy(m.window.default_font_size, w.window.default_font_size);
    same_constancy(m.page_area.background, w.page_area.background);
    same_constancy(m.screen_frame.border_color, w.screen_frame.border_color);
}

// The constraints are compared field by field, so a failure names the one that differs, and the
// trace tells the orientation.
TEST_F(GeneratedMainWindowTest, TheConstraintsAreTheHandWrittenOnes) {
    settle();
    for (const Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        const LayoutInfo m = made_inner().layout_info(orientation);
        const LayoutInfo w = written.inner().layout_info(orientation);
        EXPECT_EQ(m.min, w.min);
        EXPECT_EQ(m.max, w.max);
        EXPECT_EQ(m.preferred, w.preferred);
        EXPECT_EQ(m.stretch, w.stretch);
    }
}

// One pair of windows is taken through the whole list, so each step after the first is also a
// change from the page before, and anything left over from that page would show in the frames.
TEST_F(GeneratedMainWindowTest, EveryPageHasTheHandWrittenGeometryAndPixels) {
    const std::tuple<generated::Pages, generated::SubPage> shown[] = {
        {generated::Pages::Home, generated::SubPage::None},
        {generated::Pages::Ink, generated::SubPage::None},
        {generated::Pages::Settings, generated::SubPage::None},
        {generated::Pages::Home, generated::SubPage::Scan},
        {generated::Pages::Home, generated::SubPage::ScanPosition},
        {generated::Pages::Home, generated::SubPage::Copy},
        {generated::Pages::Home, generated::SubPage::CopyPosition},
    };
    for (const auto& [page, subpage] : shown) {
        // Puts both values into one number, with the sub-page as the last digit: page 1 with
        // sub-page 2 reads as 12.
        SCOPED_TRACE(static_cast<int>(page) * 10 + static_cast<int>(subpage));
        show(page, subpage);
        for (std::uint32_t node = 0; node < std::size(MainWindowInner::item_tree); ++node) {
            // A dynamic node stands for instances that have trees of their own, so it has no item
            // whose geometry could be compared. What those instances draw is covered by the frames
            // below.
            if (!MainWindowInner::item_tree[node].is_item()) {
                continue;
            }
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(made_root(), node).geometry(), written.item(node).geometry());
        }
        test_support::Frame made_frame(testing::PANEL_SIZE.width, testing::PANEL_SIZE.height);
        test_support::Frame written_frame(testing::PANEL_SIZE.width, testing::PANEL_SIZE.height);
        test_support::render_frame(made_root(), made_frame);
        test_support::render_frame(written.root(), written_frame);
        // The frames are compared as a whole, so a failure says that they differ but not where;
        // the node checks above help to find the place.
        EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
    }
}

} // namespace
} // namespace korva
