// The ink bar as the UI compiler generates it from demo/ui/ink_bar.kui, laid out over the
// installed ink levels as the ink page lays them out (ink_bar_host.kui), beside the
// hand-written ink page in the hand-written page host: the same node arrays and item types,
// the same class size, and through the growth and the drop of the fills the same geometry,
// property values and pixels.
#include "core/item_tree/item_rc.h"
#include "core/platform/korva_context.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"
#include "demo/ink_bar.h"
#include "demo/ink_page.h"
#include "demo/install.h"
#include "ink_bar_host.h"
#include "support/page_host.h"
#include "support/scene_frame.h"
#include "support/test_platform.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

using test_support::Frame;

// The content area lies below the page frame's 45-pixel header.
constexpr std::uint32_t HEADER_HEIGHT = 45;

// Both loops compare static data alone, so no window or instance is needed. The lengths are
// checked by static_assert, which makes a generated bar with a missing or extra node fail the
// build, and lets the loops index both arrays with one counter.
TEST(GeneratedInkBarSizeTest, TheBarIsAsLargeAsTheHandWrittenOne) {
    EXPECT_EQ(sizeof(generated::InkBarHostBars), sizeof(InkBar));
    constexpr auto made = generated::InkBarHostBars::item_array();
    constexpr auto written = InkBar::item_array();
    static_assert(made.size() == written.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        // Equal vtable pointers mean the same item type at the same place in the array.
        EXPECT_EQ(made[i].vtable, written[i].vtable);
    }
    static_assert(std::size(generated::InkBarHostBars::item_tree) == std::size(InkBar::item_tree));
    for (std::size_t i = 0; i < std::size(InkBar::item_tree); ++i) {
        SCOPED_TRACE(i);
        const ItemTreeNode& m = generated::InkBarHostBars::item_tree[i];
        const ItemTreeNode& w = InkBar::item_tree[i];
        EXPECT_EQ(m.item.children_count, w.item.children_count);
        // A node without children has nothing for children_index to refer to, so its value may
        // differ between the two and is compared for parents only.
        if (w.item.children_count != 0) {
            EXPECT_EQ(m.item.children_index, w.item.children_index);
        }
        EXPECT_EQ(m.item.parent_index, w.item.parent_index);
        EXPECT_EQ(m.item.item_array_index, w.item.item_array_index);
    }
}

// Both, opened at the test's start on a clock of the test's own; the generated host loads
// when the hand-written page's load timer fires.
class GeneratedInkBarTest : public ::testing::Test {
protected:
    // The generated host already exists here, made by its member initializer. The clock is set
    // before the hand-written host is made, so that page's load timer counts from the test's own
    // start. Each test moves next_start on by 1,000,000 ms, far more than the 1,200 ms used below,
    // so the next one never sees the clock go back.
    GeneratedInkBarTest() {
        start_ = next_start;
        next_start += 1'000'000;
        at(0);
        written_host = testing::make_page_host<InkPage>();
        (*written_host)->install_application();
        // The generated BarLevel is a type of its own, so the installed rows are copied field by
        // field. The array takes its size from INSTALLED_INK_LEVELS and follows it when levels are
        // added.
        std::array<generated::BarLevel, INSTALLED_INK_LEVELS.size()> rows{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i] = {.color = INSTALLED_INK_LEVELS[i].color,
                       .level = INSTALLED_INK_LEVELS[i].level};
        }
        made_inner().levels.set(ModelRc<generated::BarLevel>::from_array(rows));
        // Instantiates the rows just set, since made_bar and written_bar need existing instances.
        settle();
    }

    // Moves the clock to millis after the test's start and runs what is due by then. Only
    // afterwards is the hand-written page's loaded copied over, so a load timer that fires in this
    // very step reaches the generated host in the same step, and both start their growth at one
    // time.
    void at(std::uint64_t millis) {
        platform->set_millis(start_ + millis);
        update_timers_and_animations();
        // Empty during the constructor's at(0), when there is no page to read from yet.
        if (written_host) {
            made_inner().loaded.set(written_page().loaded.get());
            settle();
        }
    }
    // Brings the repeated elements of both windows in line with their models. It has to run after
    // a model changes and before an instance is looked up.
    void settle() const {
        for (WindowAdapter* adapter :
             {made_host.component()->globals.value()->window_adapter_impl().unwrap().get(),
              (*written_host)->globals.value()->window_adapter_impl().unwrap().get()}) {
            adapter->window().inner().ensure_tree_instantiated();
        }
    }

    // component() gives const access, while the tests have to write levels and loaded.
    generated::InkBarHostInner& made_inner() const {
        return const_cast<generated::InkBarHostInner&>(*made_host.component());
    }
    InkPage& written_page() const { return (*written_host)->shown(); }
    // The first star opens the optional and the second the counted reference, so bar must be the
    // index of an instantiated row.
    generated::InkBarHostBars& made_bar(std::uint32_t bar) const {
        return **made_inner().bars.instance_at(bar);
    }
    InkBar& written_bar(std::uint32_t bar) const {
        return **written_page().ink_bars.instance_at(bar);
    }

    void expect_same_bars() const {
        // A failed ASSERT leaves this function only; the caller goes on to compare the pixels.
        ASSERT_EQ(made_inner().bars.range().size(), written_page().ink_bars.range().size());
        for (std::uint32_t index = 0; index < INSTALLED_INK_LEVELS.size(); ++index) {
            SCOPED_TRACE(index);
            const generated::InkBarHostBars& made = made_bar(index);
            const InkBar& written = written_bar(index);
            const ItemTreeRc made_rc(*made_inner().bars.instance_at(index));
            const ItemTreeRc written_rc(*written_page().ink_bars.instance_at(index));
            for (std::uint32_t node = 0; node < std::size(InkBar::item_tree); ++node) {
                SCOPED_TRACE(node);
                EXPECT_EQ(ItemRc(made_rc, node).geometry(), ItemRc(written_rc, node).geometry());
            }
            EXPECT_EQ(made.state.get(), written.state.get());
            EXPECT_EQ(made.fill_height.get(), written.fill_height.get());
            EXPECT_EQ(made.fill.background.get(), written.fill.background.get());
            EXPECT_EQ(made.outline.border_radius.get(), written.outline.border_radius.get());
            // Spelling out std::pair in the first entry fixes the type of the list, so the others
            // can be plain braces. The entries are pointers to the properties themselves.
            for (const auto& [made_radius, written_radius] :
                 {std::pair{&made.clip.border_top_left_radius,
                            &written.clip.border_top_left_radius},
                  {&made.clip.border_top_right_radius, &written.clip.border_top_right_radius},
                  {&made.clip.border_bottom_left_radius, &written.clip.border_bottom_left_radius},
                  {&made.clip.border_bottom_right_radius,
                   &written.clip.border_bottom_right_radius}}) {
                EXPECT_EQ(made_radius->get(), written_radius->get());
            }
            EXPECT_EQ(made.clip.border_width.get(), written.clip.border_width.get());
            EXPECT_EQ(made.track.background.get(), written.track.background.get());
            EXPECT_EQ(made.outline.border_color.get(), written.outline.border_color.get());
        }
    }

    // The content area of the hand-written page against the generated host's page area.
    void expect_same_pixels() const {
        Frame made(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
        Frame written(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
        test_support::render_frame(ItemTreeRc(made_host.component()), made);
        test_support::render_frame(ItemTreeRc(*written_host), written);
        std::uint32_t inked = 0;
        std::uint32_t different = 0;
        // Row y of the generated frame is held against row y + 45 of the hand-written one: row 0
        // against row 45, and so on. The loop ends when the shifted row would leave the frame, so
        // the last 45 generated rows are not compared.
        for (std::uint32_t y = 0; y + HEADER_HEIGHT < written.height; ++y) {
            for (std::uint32_t x = 0; x < written.width; ++x) {
                different += made.at(x, y) != written.at(x, y + HEADER_HEIGHT) ? 1 : 0;
                // Counts the pixels that differ from the top left one, so that two blank frames,
                // which have no differences, still fail the test.
                inked += made.at(x, y) != made.at(0, 0) ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 1000u);
        EXPECT_EQ(different, 0u);
    }

    static inline std::uint64_t next_start = 5'000'000'000;
    std::uint64_t start_ = 0;
    // Members are initialized in the order of declaration, so this must stay above made_host: the
    // page area windows have to be in use before the generated host is created.
    bool windows_ready = (testing::use_page_area_windows(), true);
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    generated::InkBarHost made_host = generated::InkBarHost::create().unwrap();
    std::optional<testing::PageHostRc<InkPage>> written_host;
};

// The times sit on the edges of the growth: it starts at 30 + 50 = 80 ms and ends at 80 + 750 =
// 830 ms, so 829 is the last moment of movement and 830 the first at rest.
TEST_F(GeneratedInkBarTest, TheBarsGrowAndDropAsTheHandWrittenOnes) {
    // Loading, loaded at 30 ms, growing after 50 ms more for 750 ms, then still.
    for (const std::uint64_t millis : {0, 20, 30, 60, 80, 200, 450, 700, 829, 830, 900}) {
        SCOPED_TRACE(millis);
        at(millis);
        expect_same_bars();
        expect_same_pixels();
    }
    // Back to loading: the fills drop over 200 ms.
    written_page().loaded.set(false);
    // The clock stays at 900 for the first step, which carries the cleared loaded over to the
    // generated host. The drop then runs from 900 to 1100, with 1000 halfway and 1200 after its
    // end.
    for (const std::uint64_t millis : {900, 950, 1000, 1100, 1200}) {
        SCOPED_TRACE(millis);
        at(millis);
        expect_same_bars();
        expect_same_pixels();
    }
}

} // namespace
} // namespace korva
