// The main window in a 480 x 272 test window: its item tree, its layout and geometry, its
// values, the page area's choice of page, and taps on the side bar through the window's
// pointer dispatch.
#include "core/item_tree/item_tree_node.h"
#include "core/items/border_rectangle.h"
#include "core/items/empty.h"
#include "core/items/image_item.h"
#include "core/items/rectangle.h"
#include "core/items/touch_area.h"
#include "core/items/window_item.h"
#include "core/properties/dependency_list.h"
#include "demo/main_window.h"
#include "demo/ui/globals.h"
#include "renderers/software/rgb565_pixel.h"
#include "support/golden_image.h"
#include "support/main_window_scene.h"
#include "support/scene_frame.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <vector>

namespace korva {
namespace {

using Node = MainWindowInner::Node;

// Gives each item type a plain function of the same signature, so that a table of expectations can
// hold the type as a function pointer.
template <typename T>
bool is_item(const ItemRc& item) {
    return item.downcast<T>().has_value();
}

// The helpers read which page stands from the instances of the conditionals and not from the
// state, so a test can compare the two: the state says what was asked for, the instances what the
// window built.
class MainWindowTest : public ::testing::Test, protected testing::MainWindowScene {
protected:
    // Holds only while no subpage is shown; with one, the switcher has no instance to dereference.
    const PageSwitcher& switcher() const { return *inner().page_switcher.instance_at(0)->get(); }
    // An icon counts as highlighted when its image is tinted opaque white. Row 0 is the home icon
    // and row 1 the ink icon.
    bool icon_active(std::uint32_t row) const {
        return inner().side_bar.icons.instance_at(row)->get()->image.colorize.get() ==
               Brush(Color::from_argb_encoded(0xffffffff));
    }
    bool settings_active() const { return inner().side_bar.settings_icon.active.get(); }

    // The key of the one conditional that has its instance, of conditionals given with their
    // keys; none when none has, and a failure when more than one has.
    template <typename Key, typename... Conditionals>
    static std::optional<Key> shown(const std::pair<Key, const Conditionals*>&... conditionals) {
        // The fold visits the conditionals in the order given. A second instance records a failure
        // but does not stop the test, and the later key is then the one returned.
        std::optional<Key> found;
        const auto check = [&found](Key key, IndexRange range) {
            // A conditional behaves as a repeater of no row or one, so a range of size 1 means
            // that its page exists.
            if (range.size() == 1) {
                EXPECT_FALSE(found) << "two pages at once";
                found = key;
            }
        };
        (check(conditionals.first, conditionals.second->range()), ...);
        return found;
    }
    std::optional<Node> shown_page_area_node() const {
        const MainWindowInner& window = inner();
        return shown(std::pair{Node::PAGE_SWITCHER, &window.page_switcher},
                     std::pair{Node::SCAN_PAGE, &window.scan_page},
                     std::pair{Node::SCAN_POSITION_PAGE, &window.scan_position_page},
                     std::pair{Node::COPY_PAGE, &window.copy_page},
                     std::pair{Node::COPY_POSITION_PAGE, &window.copy_position_page});
    }
    std::optional<described::Pages> shown_main_page() const {
        // This check must come first, because switcher() dereferences an instance that a subpage
        // takes away.
        if (inner().page_switcher.range().size() == 0) {
            return std::nullopt;
        }
        const PageSwitcher& pages = switcher();
        return shown(std::pair{described::Pages::Home, &pages.home_page},
                     std::pair{described::Pages::Ink, &pages.ink_page},
                     std::pair{described::Pages::Settings, &pages.settings_page});
    }
    // The main page shown, with its icon alone highlighted.
    void expect_main_page(described::Pages page) const {
        // Goes from the state to the instances and then to the icons. Each icon is compared both
        // ways, so a highlight left behind on the previous page's icon fails as well as a missing
        // one.
        EXPECT_EQ(state().current_page.get(), page);
        EXPECT_EQ(state().current_subpage.get(), described::SubPage::None);
        EXPECT_EQ(shown_page_area_node(), Node::PAGE_SWITCHER);
        EXPECT_EQ(shown_main_page(), page);
        EXPECT_EQ(icon_active(0), page == described::Pages::Home);
        EXPECT_EQ(icon_active(1), page == described::Pages::Ink);
        EXPECT_EQ(settings_active(), page == described::Pages::Settings);
    }
};

TEST_F(MainWindowTest, TheTreeHasFourteenNodesAroundEightItems) {
    const ItemTreeNodeArray nodes(item(0).nodes());
    ASSERT_EQ(item(0).nodes().size(), 14u);
    // The other six of the fourteen nodes are places for dynamic trees and have no entry among the
    // items.
    EXPECT_EQ(MainWindowInner::item_array().size(), 8u);
    const struct {
        std::uint32_t node;
        std::uint32_t parent;
        bool (*is)(const ItemRc&);
    } items[] = {
        {0, 0, &is_item<WindowItem>}, {1, 0, &is_item<Rectangle>},
        {2, 0, &is_item<Rectangle>},  {3, 0, &is_item<BasicBorderRectangle>},
        {4, 1, &is_item<Empty>},      {5, 1, &is_item<BasicBorderRectangle>},
        {7, 5, &is_item<ImageItem>},  {8, 5, &is_item<TouchArea>},
    };
    for (const auto& expected : items) {
        SCOPED_TRACE(expected.node);
        EXPECT_TRUE(expected.is(item(expected.node)));
        EXPECT_EQ(nodes.at(expected.node).parent_index(), expected.parent);
    }
    // The dynamic index does not follow the node order: the five conditionals of the page area
    // have 0 to 4, and the icons in the column have 5 although their node comes before the others.
    const struct {
        std::uint32_t node;
        std::uint32_t dynamic_index;
        std::uint32_t parent;
    } dynamics[] = {{6, 5, 4}, {9, 0, 2}, {10, 1, 2}, {11, 2, 2}, {12, 3, 2}, {13, 4, 2}};
    for (const auto& expected : dynamics) {
        SCOPED_TRACE(expected.node);
        const ItemTreeNode::DynamicTreeFields* dynamic = nodes.at(expected.node).as_dynamic_tree();
        // A node that holds an item gives null here, so the test must stop before the fields are
        // read.
        ASSERT_NE(dynamic, nullptr);
        EXPECT_EQ(dynamic->index, expected.dynamic_index);
        EXPECT_EQ(dynamic->parent_index, expected.parent);
    }
}

TEST_F(MainWindowTest, OnThePanelThePageAreaStartsAtFortyEightAndIs432Wide) {
    // Positions are relative to the parent. The settings icon ends 12 above the bottom: 272 - 12 -
    // 36 = 224. Its image is centred, (36 - 20) / 2 = 8, and its touch area reaches 9 beyond each
    // side, 36 + 2 × 9 = 54. The frame exceeds the window by 10, its border width, on each side.
    // The last two nodes stand for dynamic trees, not items, and so have an empty geometry.
    const struct {
        std::uint32_t node;
        LogicalRect geometry;
    } cases[] = {
        {Node::WINDOW, {{0, 0}, {480, 272}}},
        {Node::SIDE_BAR, {{0, 0}, {48, 272}}},
        {Node::PAGE_AREA, {{48, 0}, {432, 272}}},
        {Node::SCREEN_FRAME, {{-10, -10}, {500, 292}}},
        {Node::ICON_COLUMN, {{6, 0}, {36, 272}}},
        {Node::SETTINGS_ICON, {{6, 224}, {36, 36}}},
        {Node::SETTINGS_ICON_IMAGE, {{8, 8}, {20, 20}}},
        {Node::SETTINGS_ICON_TOUCH_AREA, {{-9, -9}, {54, 54}}},
        {Node::SIDE_BAR_ICONS, {}},
        {Node::PAGE_SWITCHER, {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.node);
        EXPECT_EQ(item(expected.node).geometry(), expected.geometry);
    }
    EXPECT_EQ(inner().main_layout_cache.get().as_slice().size(), 4u);
    const ItemRc switcher_root(*inner().page_switcher.instance_at(0), 0);
    EXPECT_EQ(switcher_root.geometry(), (LogicalRect{{0, 0}, {432, 272}}));
    const ItemRc home_page(*switcher().home_page.instance_at(0), 0);
    EXPECT_EQ(home_page.geometry(), (LogicalRect{{0, 0}, {432, 272}}));
    // The page's own origin is 0 because it is measured within its parent; only the position in
    // the window includes the 48 of the side bar.
    EXPECT_EQ(window_position(home_page), (LogicalPoint{48, 0}));
}

TEST_F(MainWindowTest, TheLayoutFollowsTheWindowSize) {
    // Only the window's size is changed, and the rest must follow from it: the page area is 800 -
    // 48 = 752 wide, the settings icon moves to 480 - 12 - 36 = 432, and the side bar keeps its
    // width.
    resize({800, 480});
    EXPECT_EQ(item(Node::PAGE_AREA).geometry(), (LogicalRect{{48, 0}, {752, 480}}));
    EXPECT_EQ(item(Node::SIDE_BAR).geometry(), (LogicalRect{{0, 0}, {48, 480}}));
    EXPECT_EQ(item(Node::SETTINGS_ICON).geometry(), (LogicalRect{{6, 432}, {36, 36}}));
    EXPECT_EQ(item(Node::SCREEN_FRAME).geometry(), (LogicalRect{{-10, -10}, {820, 500}}));
    const ItemRc home_page(*switcher().home_page.instance_at(0), 0);
    EXPECT_EQ(home_page.geometry(), (LogicalRect{{0, 0}, {752, 480}}));
}

TEST_F(MainWindowTest, AsksForAtLeast320By240AndDoesNotStretch) {
    for (const auto& [orientation, minimum] :
         {std::pair{Orientation::Horizontal, 320.0f}, std::pair{Orientation::Vertical, 240.0f}}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        const LayoutInfo info = root().vtable()->layout_info(root().borrow(), orientation);
        EXPECT_EQ(info.min, minimum);
        EXPECT_EQ(info.preferred, minimum);
        EXPECT_EQ(info.stretch, 0);
    }
    // The side bar is 48 wide whatever its column prefers; the page area takes the rest.
    const LayoutInfo across = inner().main_layout_info_h.get();
    // The minimum is the side bar's width alone, so the page area adds none of its own to this
    // layout; 320 is asked for by the window as a whole.
    EXPECT_EQ(across.min, 48);
    EXPECT_EQ(across.max, LAYOUT_UNBOUNDED);
}

TEST_F(MainWindowTest, TheWindowAndItsFrameHaveTheirValuesAndConstantsAreConstant) {
    const MainWindowInner& window = inner();
    EXPECT_EQ(window.window.title.get(), "Korva printer demo");
    EXPECT_EQ(window.window.default_font_family.get(), "Inter 24pt Medium");
    EXPECT_EQ(window.window.default_font_size.get(), LogicalLength(12));
    // The test platform reports no colour scheme: the light background.
    EXPECT_EQ(window.window.background.get(), Brush(Color::from_argb_encoded(0xfffafafa)));
    EXPECT_EQ(window.side_bar.root.background.get(), Brush(Color::from_argb_encoded(0xff0f172b)));
    EXPECT_EQ(window.page_area.background.get(), Brush(Color::from_argb_encoded(0xfff8fafc)));
    EXPECT_EQ(window.screen_frame.border_color.get(), Brush(Color::from_argb_encoded(0xff212e4a)));
    EXPECT_EQ(window.screen_frame.border_width.get(), LogicalLength(10));
    EXPECT_EQ(window.screen_frame.border_radius.get(), LogicalLength(30));
    // An empty brush: the frame spans the whole window, and a fill would cover what lies beneath
    // it.
    EXPECT_EQ(window.screen_frame.background.get(), Brush());
    for (const PropertyHandle* handle : std::initializer_list<const PropertyHandle*>{
             &window.window.title.handle(), &window.window.default_font_family.handle(),
             &window.window.default_font_size.handle(), &window.page_area.background.handle(),
             &window.screen_frame.border_color.handle(), &window.screen_frame.border_width.handle(),
             &window.screen_frame.border_radius.handle()}) {
        // The head word of the dependency list tells whether a property has been made constant. A
        // property marked so by mistake would no longer pass changes on to its readers.
        EXPECT_TRUE(detail::is_constant_head_word(handle->dependencies()));
    }
    // The background depends on the colour scheme, so it has to stay an ordinary property even
    // though its value here is the light one.
    EXPECT_FALSE(detail::is_constant_head_word(window.window.background.handle().dependencies()));
}

TEST_F(MainWindowTest, StartUpShowsTheHomePageWithTheHomeIconHighlighted) {
    expect_main_page(described::Pages::Home);
}

TEST_F(MainWindowTest, EachSubPageReplacesTheMainPages) {
    for (const auto& [subpage, node] :
         {std::pair{described::SubPage::Scan, Node::SCAN_PAGE},
          std::pair{described::SubPage::ScanPosition, Node::SCAN_POSITION_PAGE},
          std::pair{described::SubPage::Copy, Node::COPY_PAGE},
          std::pair{described::SubPage::CopyPosition, Node::COPY_POSITION_PAGE},
          std::pair{described::SubPage::None, Node::PAGE_SWITCHER}}) {
        SCOPED_TRACE(static_cast<int>(subpage));
        state().current_subpage.set(subpage);
        // Pages are created and dropped when the tree settles, not when the property is set, so
        // reading the conditionals before this would still find the previous page.
        settle();
        EXPECT_EQ(shown_page_area_node(), node);
    }
    // The loop ended with no subpage, so one has to be opened again before its geometry can be
    // read.
    state().current_subpage.set(described::SubPage::Copy);
    settle();
    const MainWindowInner& window = inner();
    const ItemRc copy_page(*window.copy_page.instance_at(0), 0);
    EXPECT_EQ(copy_page.geometry(), (LogicalRect{{0, 0}, {432, 272}}));
    EXPECT_EQ(window_position(copy_page), (LogicalPoint{48, 0}));
}

TEST_F(MainWindowTest, TappingTheIconsSwitchesPagesAndMovesTheHighlight) {
    // The icons' centres: home and ink in the column, settings at the bottom.
    const struct {
        LogicalPoint at;
        described::Pages page;
    } taps[] = {
        {{24, 78}, described::Pages::Ink},  {{24, 242}, described::Pages::Settings},
        {{24, 30}, described::Pages::Home}, {{24, 242}, described::Pages::Settings},
        {{24, 78}, described::Pages::Ink},
    };
    for (const auto& step : taps) {
        SCOPED_TRACE(static_cast<int>(step.page));
        tap(step.at);
        expect_main_page(step.page);
    }
}

TEST_F(MainWindowTest, TappingAnIconLeavesTheSubPage) {
    state().current_subpage.set(described::SubPage::ScanPosition);
    settle();
    EXPECT_EQ(shown_page_area_node(), Node::SCAN_POSITION_PAGE);
    // The current page is already the home page here, so it is the clearing of the subpage alone
    // that brings it back. The second tap has to change the page and clear the subpage together.
    tap({24, 30});
    expect_main_page(described::Pages::Home);
    state().current_subpage.set(described::SubPage::Copy);
    settle();
    tap({24, 242});
    expect_main_page(described::Pages::Settings);
}

TEST_F(MainWindowTest, ATapNinePixelsOutsideAnIconStillActivatesItTenDoNot) {
    // The ink icon covers rows 60 to 95, the settings icon rows 224 to 259.
    const struct {
        const char* what;
        LogicalPoint at;
        described::Pages page;
    } cases[] = {
        {"9 below the ink icon", {24, 95 + 9}, described::Pages::Ink},
        {"10 below the ink icon", {24, 95 + 10}, described::Pages::Home},
        {"9 above the settings icon", {24, 224 - 9}, described::Pages::Settings},
        {"10 above the settings icon", {24, 224 - 10}, described::Pages::Home},
        {"9 below the settings icon", {24, 259 + 9}, described::Pages::Settings},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the home page, so a tap that misses shows as the home page
        // remaining, whatever the case before it opened.
        state().current_page.set(described::Pages::Home);
        settle();
        tap(c.at);
        expect_main_page(c.page);
    }
}

TEST_F(MainWindowTest, TheHighlightFollowsThePageWhateverChangesIt) {
    // No tap is involved: the highlight has to come from the page property, not from the icon's
    // own handling of a click.
    state().current_page.set(described::Pages::Settings);
    settle();
    expect_main_page(described::Pages::Settings);
}

TEST_F(MainWindowTest, RunShowsTheWindowRunsTheLoopAndHidesTheWindow) {
    testing::TestWindowAdapter& window = testing::test_adapter(adapter());
    // Limits the loop to three passes of 16 ms, so run() returns by itself and the clock ends
    // exactly 48 ms later.
    platform->loop_passes = 3;
    platform->loop_step_millis = 16;
    const std::uint64_t start = platform->now.as_millis();
    EXPECT_FALSE(main_window.run().is_err());
    // The order matters: shown once before the loop and hidden once after it.
    EXPECT_EQ(window.visibility, (std::vector<bool>{true, false}));
    EXPECT_EQ(platform->now.as_millis(), start + 3 * 16);
    platform->loop_passes = 0;
}

TEST(MainWindowLifetimeTest, DroppingTheMainWindowFreesEveryComponent) {
    // Held in an optional so that the test can destroy the scene at a chosen point and look at the
    // renderer afterwards.
    std::optional<testing::MainWindowScene> scene(std::in_place);
    // This reference keeps the adapter, and with it the renderer whose count is read below, alive
    // after the scene is gone.
    const Rc<WindowAdapter> adapter = scene->adapter();
    const testing::TestRenderer& renderer = testing::test_renderer(adapter);
    // The count before the drop is the baseline, so components freed earlier do not disturb the
    // sum of 12.
    const int freed = renderer.freed_components;
    scene.reset();
    // The root, the two icons of the column, the page switcher, and the home page with its two
    // action tiles and its five queue rows.
    EXPECT_EQ(renderer.freed_components, freed + 1 + 2 + 1 + 1 + 2 + 5);
    // The window outlives its component here and must not keep hold of it.
    EXPECT_FALSE(adapter->window().inner().try_component());
}

TEST(MainWindowCreationTest, FailsWithoutAWindowAdapter) {
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    // Without a factory the platform has no adapter to give. The failure has to come back as an
    // error value from create(), not end the process.
    platform->create_window_adapter = nullptr;
    const Result<MainWindow, PlatformError> created = MainWindow::create();
    ASSERT_TRUE(created.is_err());
    EXPECT_EQ(created.error(), PlatformError::unsupported());
}

// The screen at start-up, then a second after tapping the ink icon (the bars have grown) and
// after tapping the settings icon: the highlight moves down the side bar with the page.
TEST_F(MainWindowTest, Screens) {
    // The frame is filled with the window's own background first, so pixels that no item paints
    // have that colour in the comparison.
    const Color background = inner().window.background.get().color();
    const Rgb565Pixel background_pixel =
        Rgb565Pixel::from_rgb(background.red, background.green, background.blue);
    // The screens build on one another in the same window: the settings screen is reached from the
    // ink page, not from a fresh start.
    const struct {
        const char* golden;
        std::optional<LogicalPoint> tap;
    } screens[] = {
        {"main_window_start_up", std::nullopt},
        {"main_window_ink", LogicalPoint{24, 78}},
        {"main_window_settings", LogicalPoint{24, 242}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.golden);
        if (screen.tap) {
            tap(*screen.tap);
            // The ink page's load timer, then the bars' growth.
            advance(100);
            // The load timer fires within the first step, and the growth then needs its 50 ms
            // delay and 750 ms of movement, 800 in all. A growth begun only at the end of one long
            // step would have had no time to run.
            advance(1000);
        }
        test_support::Frame frame(480, 272, background_pixel);
        test_support::render_frame(root(), frame);
        EXPECT_GOLDEN_FRAME(frame, screen.golden);
    }
}

} // namespace
} // namespace korva
