// The ink page hosted as the main window hosts it, with the installed ink levels: the bars'
// places, the load timer, the growth of the fills from 2 pixels to their levels, and frames
// of that growth.
#include "core/item_tree/item_rc.h"
#include "core/items/item_geometry.h"
#include "core/platform/korva_context.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"
#include "demo/install.h"
#include "demo/ui/ink_page.h"
#include "support/golden_image.h"
#include "support/page_host.h"
#include "support/scene_frame.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace korva {
namespace {

// The content area is 432 × 227: the bars box is 259.2 wide and 186.14 high.
using InkBar = described::InkPageBars;

// The bar's states: loaded (no state of its own holds) and loading.
constexpr std::int32_t LOADED = 0;
constexpr std::int32_t LOADING = 1;

// The content area is 432 × 227: the bars box is 259.2 wide and 186.14 high.
constexpr float BOX_WIDTH = 432 * 0.6f;
constexpr float BOX_HEIGHT = 227 * 0.82f;

// The page in its host, opened at the test's start, on a clock of the test's own (the
// animation clock never goes back).
class InkPageTest : public ::testing::Test {
protected:
    InkPageTest() {
        start_ = next_start;
        next_start += 1'000'000;
        at(0);
        host = testing::make_page_host<described::InkPage>();
        (*host)->install_application();
        settle();
    }

    // Takes the time since the test's start, not a step. The clock jumps there at once and a timer
    // that fell due on the way runs at the new time, so tests stop at 30 ms to start the growth
    // there.
    void at(std::uint64_t millis) {
        platform->set_millis(start_ + millis);
        update_timers_and_animations();
        if (host) {
            settle();
        }
    }
    void settle() {
        (*host)
            ->globals.value()
            ->window_adapter_impl()
            .unwrap()
            ->window()
            .inner()
            .ensure_tree_instantiated();
    }

    described::InkPage& page() const { return (*host)->shown(); }
    ItemTreeRc page_rc() const { return (*host)->shown_rc(); }
    std::uint32_t bar_count() const { return page().bars.range().size(); }
    ItemTreeRc bar_rc(std::uint32_t bar) const { return *page().bars.instance_at(bar); }
    described::InkPageBars& bar(std::uint32_t index) const {
        return *page().bars.instance_at(index)->get();
    }
    LogicalRect fill_of(std::uint32_t index) const {
        return ItemRc(bar_rc(index), InkBar::FILL).geometry();
    }

    // Installs inks of the installed colours at these levels.
    void set_levels(const std::array<float, 4>& levels) {
        std::array<described::InkLevel, 4> inks{};
        for (std::size_t i = 0; i < 4; ++i) {
            inks[i] = {INSTALLED_INK_LEVELS[i].color, levels[i]};
        }
        (*host)->state().ink_levels.set(ModelRc<described::InkLevel>::from_array(inks));
        settle();
    }

    // The outline of bar i in the frame's pixels.
    LogicalRect outline_in_frame(std::uint32_t index) const {
        const ItemRc outline(bar_rc(index), InkBar::OUTLINE);
        return {map_to_window(outline, {0, 0}), outline.geometry().size};
    }

    test_support::Frame render() const {
        test_support::Frame frame(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
        test_support::render_frame(ItemTreeRc(*host), frame);
        return frame;
    }

    static inline std::uint64_t next_start = 10'000;
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    std::optional<testing::PageHostRc<described::InkPage>> host;

private:
    std::uint64_t start_ = 0;
};

TEST_F(InkPageTest, TheBarsStandSideBySideInTheMiddleOfTheContent) {
    EXPECT_EQ(page().frame.title_text.text.get(), "Ink Level");
    EXPECT_EQ(
        ItemRc(page_rc(), described::InkPage::BARS_BOX).geometry(),
        (LogicalRect{{(432 - BOX_WIDTH) / 2, (227 - BOX_HEIGHT) / 2}, {BOX_WIDTH, BOX_HEIGHT}}));
    ASSERT_EQ(bar_count(), 4u);
    // Three gaps of 5 % of the box's width; the rest shared equally.
    const float spacing = BOX_WIDTH * 0.05f;
    const float width = (BOX_WIDTH - 3 * spacing) / 4;
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const LogicalRect cell = ItemRc(bar_rc(i), InkBar::ROOT).geometry();
        EXPECT_FLOAT_EQ(cell.origin.x, static_cast<float>(i) * (width + spacing));
        EXPECT_FLOAT_EQ(cell.size.width, width);
        EXPECT_EQ(cell.size.height, BOX_HEIGHT);
        const LogicalRect whole = LogicalRect::from_size(cell.size);
        EXPECT_EQ(ItemRc(bar_rc(i), InkBar::BAR).geometry(), whole);
        EXPECT_EQ(ItemRc(bar_rc(i), InkBar::OUTLINE).geometry(), whole);
        EXPECT_EQ(ItemRc(bar_rc(i), InkBar::CLIP).geometry(), whole);
        EXPECT_EQ(ItemRc(bar_rc(i), InkBar::TRACK).geometry(),
                  (LogicalRect{{(cell.size.width - 2) / 2, 0}, {2, BOX_HEIGHT}}));
        EXPECT_EQ(bar(i).outline.border_radius.get(), LogicalLength(cell.size.width / 2));
        EXPECT_EQ(bar(i).clip.logical_border_radius(),
                  LogicalBorderRadius::from_length(LogicalLength(cell.size.width / 2)));
        EXPECT_EQ(bar(i).fill.background.get(), Brush(INSTALLED_INK_LEVELS[i].color));
    }
}

TEST_F(InkPageTest, TheLoadTimerFiresOnce30MillisecondsAfterTheOpening) {
    EXPECT_FALSE(page().loaded.get());
    at(29);
    EXPECT_FALSE(page().loaded.get());
    at(30);
    EXPECT_TRUE(page().loaded.get());
    // Both the item's property and the timer behind it have stopped, so the load happens once per
    // visit.
    EXPECT_FALSE(page().load_timer.running.get());
    EXPECT_FALSE(page().load_timer.timer.running());
}

TEST_F(InkPageTest, TheFillsGrowFromTwoPixelsToTheirLevels) {
    for (std::uint32_t i = 0; i < 4; ++i) {
        // The expected width is the fill's own, so this checks only its place and height.
        EXPECT_EQ(fill_of(i), (LogicalRect{{0, BOX_HEIGHT - 2}, {fill_of(i).size.width, 2}}));
    }
    // The page loads at 30 ms; the growth waits 50 ms, then takes 750 ms.
    at(30);
    // 30 + 50 = 80 ms is the last moment of the delay, so the height is still 2.
    at(80);
    EXPECT_EQ(fill_of(3).size.height, 2);
    // 320 of the 750 ms have passed, so every fill is between its two ends.
    at(400);
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float level = INSTALLED_INK_LEVELS[i].level * BOX_HEIGHT;
        EXPECT_GT(fill_of(i).size.height, 2);
        EXPECT_LT(fill_of(i).size.height, level);
        EXPECT_EQ(fill_of(i).max_y(), BOX_HEIGHT);
    }
    // The growth ends at 80 + 750 = 830 ms; one millisecond earlier the fill is still short of its
    // level.
    at(829);
    EXPECT_LT(fill_of(3).size.height, INSTALLED_INK_LEVELS[3].level * BOX_HEIGHT);
    at(900);
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fill_of(i).size.height, INSTALLED_INK_LEVELS[i].level * BOX_HEIGHT);
        // The lower edge stays on the bottom of the bar, so the fill grows upwards only.
        EXPECT_EQ(fill_of(i).max_y(), BOX_HEIGHT);
    }
}

TEST_F(InkPageTest, AnEmptyInkHasNoFillAndAFullOneFillsTheBar) {
    const std::array<described::InkLevel, 2> levels{{
        {Color::from_rgb_u8(0, 255, 255), 0.0f},
        {Color::from_rgb_u8(0, 0, 0), 1.0f},
    }};
    (*host)->state().ink_levels.set(ModelRc<described::InkLevel>::from_array(levels));
    settle();
    ASSERT_EQ(bar_count(), 2u);
    at(30);
    at(900);
    EXPECT_EQ(fill_of(0).size.height, 0);
    EXPECT_EQ(fill_of(1), (LogicalRect{{0, 0}, {fill_of(1).size.width, BOX_HEIGHT}}));
}

TEST_F(InkPageTest, TheFillAnimatesOnlyIntoAndOutOfLoading) {
    const struct {
        const char* what;
        StateInfo state;
        PropertyAnimation animation;
    } cases[] = {
        {"loaded",
         {LOADED, LOADING, 500},
         {.delay = 50, .duration = 750, .easing = EasingCurve::cubic_bezier(0.42f, 0, 0.58f, 1)}},
        {"loading again",
         {LOADING, LOADED, 500},
         {.duration = 200, .easing = EasingCurve::cubic_bezier(0.42f, 0, 1, 1)}},
        {"never loading", {LOADED, LOADED, 500}, {.duration = 0}},
    };
    InkBar& first = bar(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        first.state.set(c.state);
        const AnimationDetails details = first.animate_default_fill_height();
        EXPECT_EQ(details.animation, c.animation);
        EXPECT_EQ(details.start_instant, std::optional<Instant>(500));
    }
}

TEST_F(InkPageTest, TheGrowthPlaysAgainAtTheNextVisit) {
    at(30);
    at(900);
    ASSERT_EQ(fill_of(3).size.height, INSTALLED_INK_LEVELS[3].level * BOX_HEIGHT);
    (*host)->page.model.set(false);
    // The settle in this step takes the page down before the model turns true again.
    at(1000);
    (*host)->page.model.set(true);
    // The new page is created by the settle at 1100 ms, so its timer is due at 1130 and its growth
    // runs from 1180 to 1930 ms. page() and fill_of() look the page up at each call and so already
    // reach the new one.
    at(1100);
    EXPECT_FALSE(page().loaded.get());
    EXPECT_EQ(fill_of(3).size.height, 2);
    at(1130);
    EXPECT_TRUE(page().loaded.get());
    at(2000);
    EXPECT_EQ(fill_of(3).size.height, INSTALLED_INK_LEVELS[3].level * BOX_HEIGHT);
}

// Where the ink changes a pixel, the pixel's square reaches the rounded inside of the outline
// (the outline inset by its width, with the radius half the inside's width), give or take a
// pixel: the shapes are drawn with their edges rounded to whole pixels and their radii cut to
// whole pixels.
bool reaches_inside_of(const LogicalRect& outline, std::uint32_t x, std::uint32_t y) {
    const LogicalRect inside = outline.deflate(InkBar::OUTLINE_WIDTH, InkBar::OUTLINE_WIDTH);
    const float radius = inside.width() / 2;
    // The points of the inside lie within the radius of its core, the rectangle shrunk by it.
    const float core_left = inside.min_x() + radius;
    const float core_right = inside.max_x() - radius;
    const float core_top = inside.min_y() + radius;
    const float core_bottom = std::max(inside.max_y() - radius, core_top);
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    const float dx = std::max({0.0f, core_left - (px + 1), px - core_right});
    const float dy = std::max({0.0f, core_top - (py + 1), py - core_bottom});
    return std::hypot(dx, dy) <= radius + 1;
}

// Whether x lies in the column of a bar's track, which the ink covers.
bool in_track(const LogicalRect& outline, std::uint32_t x) {
    const float middle = outline.min_x() + outline.width() / 2;
    const auto px = static_cast<float>(x);
    return px + 1 > middle - InkBar::TRACK_WIDTH && px < middle + InkBar::TRACK_WIDTH;
}

TEST_F(InkPageTest, TheInkStaysInsideTheOutlineAtEveryLevelAndWhileItGrows) {
    set_levels({0, 0, 0, 0});
    const test_support::Frame without_ink = render();
    const Rgb565Pixel outline_pixel = Rgb565Pixel::from_rgb(
        InkBar::TRACK_COLOR.red, InkBar::TRACK_COLOR.green, InkBar::TRACK_COLOR.blue);
    const std::array<std::array<float, 4>, 2> level_sets{{
        {0.02f, 0.05f, 0.1f, 0.2f},
        {0.5f, 0.9f, 0.97f, 1.0f},
    }};
    std::uint64_t opened = 0;
    for (const std::array<float, 4>& levels : level_sets) {
        set_levels(levels);
        at(opened + 30);
        for (const std::uint64_t millis : {80, 120, 200, 300, 450, 600, 900}) {
            SCOPED_TRACE(::testing::Message() << levels[0] << ".. at " << millis << " ms");
            at(opened + millis);
            const test_support::Frame frame = render();
            std::uint32_t ink_pixels = 0;
            for (std::uint32_t y = 0; y < frame.height; ++y) {
                for (std::uint32_t x = 0; x < frame.width; ++x) {
                    if (frame.at(x, y) == without_ink.at(x, y)) {
                        continue;
                    }
                    ++ink_pixels;
                    bool inside = false;
                    bool on_track = false;
                    for (std::uint32_t i = 0; i < bar_count(); ++i) {
                        inside = inside || reaches_inside_of(outline_in_frame(i), x, y);
                        on_track = on_track || in_track(outline_in_frame(i), x);
                    }
                    EXPECT_TRUE(inside) << "ink at " << x << "," << y;
                    // Nor does it touch the outline where the outline is wholly drawn.
                    EXPECT_TRUE(on_track || without_ink.at(x, y) != outline_pixel)
                        << "ink on the outline at " << x << "," << y;
                }
            }
            EXPECT_GT(ink_pixels, 0u);
        }
        // The page opens afresh for the next levels, and the growth plays again.
        (*host)->page.model.set(false);
        at(opened + 1000);
        (*host)->page.model.set(true);
        opened += 1100;
        at(opened);
    }
}

TEST_F(InkPageTest, GoldenFramesOfTheGrowth) {
    EXPECT_GOLDEN_FRAME(render(), "ink_page_0ms");
    // Without this stop the page would load only at 400 ms, and the second frame would still show
    // 2 pixels.
    at(30);
    at(400);
    EXPECT_GOLDEN_FRAME(render(), "ink_page_400ms");
    at(900);
    EXPECT_GOLDEN_FRAME(render(), "ink_page_900ms");
}

// Low inks show only the rounded bottom of the inside, a full one fills it to the top.
TEST_F(InkPageTest, GoldenFrameOfLowAndFullInks) {
    set_levels({0.03f, 0.08f, 0.15f, 1.0f});
    at(30);
    at(900);
    EXPECT_GOLDEN_FRAME(render(), "ink_page_low_and_full");
}

} // namespace
} // namespace korva
