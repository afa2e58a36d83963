// The ink page as the UI compiler generates it from demo/ui/ink_page.kui and ink_bar.kui,
// shown by a holder written in C++ as the page area shows a page, beside the hand-written ink
// page in the hand-written page host: the same node arrays, item types and class sizes, and
// through the load, the growth and the drop the same geometry, property values and pixels.
#include "core/components/root_component.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_node.h"
#include "core/items/rectangle.h"
#include "core/platform/korva_context.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"
#include "demo/ink_bar.h"
#include "demo/ink_page.h"
#include "demo/install.h"
#include "globals.h"
#include "ink_page.h"
#include "support/page_host.h"
#include "support/scene_frame.h"
#include "support/test_platform.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>

namespace korva {
namespace {

using test_support::Frame;

// The page area of the main window, holding the generated page as the hand-written page host
// holds the hand-written one.
struct GeneratedInkPageHost {
    // The members from here to page, with the static functions below, are what new_root_component
    // is given to build the root from.
    ItemTreeWeak self_weak;
    std::optional<Rc<generated::SharedGlobals>> globals;
    Rectangle page_area;
    Conditional<generated::InkPage> page;

    // The page area has one child, node 1, which is dynamic tree 0. The indices refer to the
    // entries of item_array and dynamic_nodes, so the three must be changed together.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 page area
        ItemTreeNode::dynamic_node(0, 0),    // 1 the page
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(GeneratedInkPageHost, page_area)};
    }
    // The position in the tuple is the index that a dynamic node names: page is 0.
    auto dynamic_nodes() { return std::tie(page); }

    static Rc<generated::SharedGlobals> make_globals(ItemTreeWeak root) {
        return generated::SharedGlobals::make(std::move(root));
    }
    // Text is measured in the embedded fonts, so the geometry does not depend on the fonts of the
    // machine. The downcast needs the window to be a TestWindowAdapter.
    void window_adapter_created(WindowAdapter& adapter) {
        register_embedded_fonts(adapter.renderer());
        adapter.downcast<testing::TestWindowAdapter>()->test_renderer().measure_item =
            &testing::measure_in_embedded_fonts;
    }
    // Needs globals to be set already, as the ink levels go into the printer state that they hold.
    // Setting the model only asks for the page; its instance appears when settle() instantiates
    // the tree.
    void init(const VRc<ItemTreeVTable, GeneratedInkPageHost>&) {
        page_area.background.set(testing::PAGE_AREA_BACKGROUND);
        std::array<generated::InkLevel, INSTALLED_INK_LEVELS.size()> rows{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i] = {.color = INSTALLED_INK_LEVELS[i].color,
                       .level = INSTALLED_INK_LEVELS[i].level};
        }
        (*globals)->printer_state->ink_levels.set(ModelRc<generated::InkLevel>::from_array(rows));
        // The condition stays true for the whole life of the host, so made_page() can rely on
        // instance 0 once the tree has been settled.
        page.model.set(true);
    }
    // Only node 0 is an item here, and it fills the whole page area. Any other index gets an empty
    // rectangle.
    LogicalRect item_geometry(std::uint32_t index) const {
        return index == 0 ? LogicalRect{{0, 0},
                                        {static_cast<float>(testing::PAGE_AREA_SIZE.width),
                                         static_cast<float>(testing::PAGE_AREA_SIZE.height)}}
                          : LogicalRect{};
    }
};

// Checks the static layout of a generated class against its hand-written counterpart without
// making an instance of either. Different array lengths stop the build; differences between
// entries are reported with their index.
template <typename Made, typename Written>
void expect_same_tree() {
    constexpr auto made = Made::item_array();
    constexpr auto written = Written::item_array();
    static_assert(made.size() == written.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].vtable, written[i].vtable);
    }
    static_assert(std::size(Made::item_tree) == std::size(Written::item_tree));
    for (std::size_t i = 0; i < std::size(Written::item_tree); ++i) {
        SCOPED_TRACE(i);
        const ItemTreeNode& m = Made::item_tree[i];
        const ItemTreeNode& w = Written::item_tree[i];
        // A node is either an item or a dynamic tree, and is_item() tells which of the two parts
        // may be read. A mismatch therefore ends the comparison before the wrong part is looked
        // at.
        ASSERT_EQ(m.is_item(), w.is_item());
        if (!w.is_item()) {
            EXPECT_EQ(m.dynamic_tree.index, w.dynamic_tree.index);
            EXPECT_EQ(m.dynamic_tree.parent_index, w.dynamic_tree.parent_index);
            continue;
        }
        EXPECT_EQ(m.item.children_count, w.item.children_count);
        // Leaves may differ in children_index, which has no meaning without children.
        if (w.item.children_count != 0) {
            EXPECT_EQ(m.item.children_index, w.item.children_index);
        }
        EXPECT_EQ(m.item.parent_index, w.item.parent_index);
        EXPECT_EQ(m.item.item_array_index, w.item.item_array_index);
    }
}

// The bars are compared as a class of their own, because the page's tree holds repeated elements
// only as a dynamic node and says nothing about the nodes inside them.
TEST(GeneratedInkPageSizeTest, TheClassesAreTheHandWrittenOnes) {
    expect_same_tree<generated::InkPage, InkPage>();
    expect_same_tree<generated::InkPageBars, InkBar>();
    EXPECT_EQ(sizeof(generated::InkPage), sizeof(InkPage));
    EXPECT_EQ(sizeof(generated::InkPageBars), sizeof(InkBar));
    EXPECT_EQ(generated::InkPage::BARS_BOX, InkPage::BARS_BOX);
}

// Both pages, opened at the test's start on a clock of the test's own.
class GeneratedInkPageTest : public ::testing::Test {
protected:
    // The clock is set first and both hosts are made without moving it, so the two pages begin
    // loading at the same instant. The final settle() creates the page instances that made_page()
    // and written_page() refer to.
    GeneratedInkPageTest() {
        start_ = next_start;
        next_start += 1'000'000;
        at(0);
        made_host = new_root_component<GeneratedInkPageHost>().unwrap();
        written_host = testing::make_page_host<InkPage>();
        (*written_host)->install_application();
        settle();
    }

    // Runs the timers and animations due at millis after the start, then instantiates what they
    // changed. Unlike in the ink bar test, loaded is not copied from one page to the other: the
    // generated page has to load by itself, and expect_same_pages() compares the result.
    void at(std::uint64_t millis) {
        platform->set_millis(start_ + millis);
        update_timers_and_animations();
        // The hand-written host is made last, so when it is there the generated one is too, and
        // settle() can use both.
        if (written_host) {
            settle();
        }
    }
    void settle() const {
        for (WindowAdapter* adapter :
             {(*made_host)->globals.value()->window_adapter_impl().unwrap().get(),
              (*written_host)->globals.value()->window_adapter_impl().unwrap().get()}) {
            adapter->window().inner().ensure_tree_instantiated();
        }
    }

    // Valid only after settle(), since it opens the optional without checking that the page
    // instance exists.
    generated::InkPage& made_page() const { return **(*made_host)->page.instance_at(0); }
    InkPage& written_page() const { return (*written_host)->shown(); }

    // Takes the node count from the tree's vtable, so one function serves the page and its bars.
    // The counts must agree before the loop, which uses one index for both trees.
    void expect_same_geometry(const ItemTreeRc& made, const ItemTreeRc& written) const {
        const std::size_t count = made.vtable()->get_item_tree(made.borrow()).len;
        ASSERT_EQ(count, written.vtable()->get_item_tree(written.borrow()).len);
        for (std::uint32_t node = 0; node < count; ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(made, node).geometry(), ItemRc(written, node).geometry());
        }
    }

    // Goes from the values to the picture: the load state, the page's own nodes, its constraints,
    // each bar, and last the rendered frames. A wrong value is thus reported by name besides
    // showing up as a difference in pixels.
    void expect_same_pages() const {
        EXPECT_EQ(made_page().loaded.get(), written_page().loaded.get());
        expect_same_geometry(ItemTreeRc(*(*made_host)->page.instance_at(0)),
                             (*written_host)->shown_rc());
        for (const Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
            EXPECT_EQ(made_page().layout_info(orientation),
                      written_page().layout_info(orientation));
        }
        // Ends the function if the numbers of bars differ, as the loop below opens
        // instance_at(index) on both sides unchecked.
        ASSERT_EQ(made_page().bars.range().size(), written_page().ink_bars.range().size());
        for (std::uint32_t index = 0; index < written_page().ink_bars.range().size(); ++index) {
            SCOPED_TRACE(index);
            const generated::InkPageBars& made = **made_page().bars.instance_at(index);
            const InkBar& written = **written_page().ink_bars.instance_at(index);
            expect_same_geometry(ItemTreeRc(*made_page().bars.instance_at(index)),
                                 ItemTreeRc(*written_page().ink_bars.instance_at(index)));
            EXPECT_EQ(made.state.get(), written.state.get());
            EXPECT_EQ(made.fill_height.get(), written.fill_height.get());
            EXPECT_EQ(made.fill.background.get(), written.fill.background.get());
            EXPECT_EQ(made.outline.border_radius.get(), written.outline.border_radius.get());
            EXPECT_EQ(made.clip.border_bottom_left_radius.get(),
                      written.clip.border_bottom_left_radius.get());
        }
        // Both hosts show the complete page, header included, so the frames are compared whole and
        // without the shift that the ink bar test needs.
        Frame made_frame(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
        Frame written_frame(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
        test_support::render_frame(ItemTreeRc(*made_host), made_frame);
        test_support::render_frame(ItemTreeRc(*written_host), written_frame);
        // Two empty frames would be equal as well, so the generated one must also have more than
        // 1000 pixels painted over the colour found at (0, 200).
        EXPECT_GT(test_support::painted_area(made_frame, made_frame.at(0, 200)).count, 1000u);
        EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
    }

    // Shared by the tests of this fixture, each of which takes a stretch of 1,000,000 ms. It
    // begins well above the 5,000,000,000 of the ink bar fixture, so the clocks of the two do not
    // overlap.
    static inline std::uint64_t next_start = 9'000'000'000;
    std::uint64_t start_ = 0;
    // Initialized before the constructor's body runs, which is where both hosts and their windows
    // are made.
    bool windows_ready = (testing::use_page_area_windows(), true);
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    std::optional<VRc<ItemTreeVTable, GeneratedInkPageHost>> made_host;
    std::optional<testing::PageHostRc<InkPage>> written_host;
};

// The early times surround the load at 30 ms, and the later ones the growth from 80 to 830 ms,
// with a step on its last millisecond and one on its end.
TEST_F(GeneratedInkPageTest, ThePageLoadsAndItsBarsGrowAsTheHandWrittenOnes) {
    for (const std::uint64_t millis : {0, 10, 20, 30, 40, 80, 200, 450, 700, 829, 830, 900}) {
        SCOPED_TRACE(millis);
        at(millis);
        expect_same_pages();
    }
    // Back to loading: the fills drop over 200 ms.
    made_page().loaded.set(false);
    written_page().loaded.set(false);
    for (const std::uint64_t millis : {900, 950, 1000, 1100, 1200}) {
        SCOPED_TRACE(millis);
        at(millis);
        expect_same_pages();
    }
}

// At 900 ms the first growth is over, so the new rows meet bars at rest. The number of bars may
// change too, as expect_same_pages() takes it from the repeaters and not from the installed
// levels.
TEST_F(GeneratedInkPageTest, NewLevelsAreShownAsByTheHandWrittenPage) {
    at(900);
    const std::array<described::InkLevel, 2> written_rows{
        {{Color::from_rgb_u8(10, 20, 30), 0.25f}, {Color::from_rgb_u8(200, 0, 0), 1.0f}}};
    // Built from written_rows, so the two pages cannot be given different values by mistake.
    const std::array<generated::InkLevel, 2> made_rows{
        {{.color = written_rows[0].color, .level = written_rows[0].level},
         {.color = written_rows[1].color, .level = written_rows[1].level}}};
    (*written_host)->state().ink_levels.set(ModelRc<described::InkLevel>::from_array(written_rows));
    (*made_host)
        ->globals.value()
        ->printer_state->ink_levels.set(ModelRc<generated::InkLevel>::from_array(made_rows));
    // The repeated 900 checks the pages at the very moment of the change, before any time has
    // passed; the later steps check what follows from it.
    for (const std::uint64_t millis : {900, 910, 1000}) {
        SCOPED_TRACE(millis);
        at(millis);
        expect_same_pages();
    }
}

} // namespace
} // namespace korva
