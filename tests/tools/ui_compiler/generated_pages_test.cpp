// Pages as the UI compiler generates them from demo/ui/*.kui, hosted as the main window hosts
// pages (page_hosts.kui), beside the hand-written classes in the hand-written page host: the
// same node arrays and item types, the same geometry, property values, layout constraints,
// class sizes and pixels.
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/item_rc.h"
#include "core/items/rectangle.h"
#include "core/items/window_item.h"
#include "core/properties/dependency_list.h"
#include "demo/home_page.h"
#include "demo/page_frame.h"
#include "demo/spin_box.h"
#include "demo/ui/globals.h"
#include "home_page.h"
#include "listing.h"
#include "page_comparison.h"
#include "page_frame.h"
#include "page_hosts.h"
#include "spin_box.h"
#include "support/framed_page.h"
#include "support/page_host.h"
#include "support/scene_frame.h"
#include "support/test_window_adapter.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <tuple>

namespace korva {
namespace {

using test_support::Frame;

using test_support::FramedPage;

using test_support::expect_same_tree;
using test_support::frame_of;
using test_support::is_constant;
using test_support::PageComparison;
using test_support::use_embedded_fonts;

using generated::FramedPageHostPage;
using FramedPageTest =
    PageComparison<generated::FramedPageHost, generated::FramedPageHostInner, FramedPage>;

// Sizes must match exactly here, so a generated frame or page that shrinks fails just as one that
// grows does.
TEST(GeneratedPageSizeTest, TheClassesAreNoLargerThanTheHandWrittenOnes) {
    EXPECT_EQ(sizeof(generated::PageFrame), sizeof(PageFrame));
    EXPECT_EQ(sizeof(FramedPageHostPage), sizeof(FramedPage));
}

// The comparisons work on types alone and read nothing from the fixture's pages. The second covers
// the host around the page, so the slot that holds the page is compared as well as the page
// itself.
TEST_F(FramedPageTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<FramedPageHostPage, FramedPage>();
    expect_same_tree<generated::FramedPageHostInner, testing::PageHost<FramedPage>>();
}

TEST_F(FramedPageTest, EveryItemHasTheHandWrittenGeometry) {
    expect_same_geometry();
    // Comparing the two sides only shows that they agree, so this pins one rectangle to absolute
    // numbers: the content starts under the header at y 45 and is 227 high, ending at 45 + 227 =
    // 272.
    EXPECT_EQ(ItemRc(made_page(), PageFrame::CONTENT).geometry(),
              (LogicalRect{{0, 45}, {432, 227}}));
}

TEST_F(FramedPageTest, ConstantsAreSetAndMarkedConstantAsByHand) {
    // The generated page derives its frame's members directly, while the hand-written page keeps
    // its frame in a member, so the two references are reached by different paths but name
    // matching parts.
    const generated::PageFrame& made_frame = made().page;
    const PageFrame& written_frame = written().frame;
    EXPECT_EQ(made_frame.title_text.text.get(), written_frame.title.text.get());
    EXPECT_EQ(made_frame.title_text.color.get(), written_frame.title.color.get());
    EXPECT_EQ(made_frame.title_text.font_size.get(), written_frame.title.font_size.get());
    EXPECT_EQ(made_frame.header.background.get(), written_frame.header.background.get());
    EXPECT_EQ(made_frame.separator.background.get(), written_frame.separator.background.get());
    EXPECT_EQ(made_frame.touch_area.enabled.get(), written_frame.touch_area.enabled.get());
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {made_frame.touch_area.enabled.handle(), written_frame.touch_area.enabled.handle()},
        {made_frame.header.background.handle(), written_frame.header.background.handle()},
        {made_frame.title_text.color.handle(), written_frame.title.color.handle()},
        {made_frame.title_text.font_size.handle(), written_frame.title.font_size.handle()},
        {made_frame.title_text.text.handle(), written_frame.title.text.handle()},
        {made_frame.separator.background.handle(), written_frame.separator.background.handle()},
    };
    // The flags have to agree, not to be true: a property that is non-constant on both sides
    // passes. Equal values alone would not show a difference here, since a constant and an
    // ordinary property can hold the same value.
    for (const auto& pair : pairs) {
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
}

TEST_F(FramedPageTest, LayoutConstraintsAreTheHandWrittenOnes) {
    const ItemTreeRc made_rc = made_page();
    const ItemTreeRc written_rc = written_page();
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        // The constraints are asked for twice, first by a direct call on the typed object and then
        // through the item tree's vtable, which knows only the type-erased tree. A wrong vtable
        // entry would show up only in the second.
        EXPECT_EQ(made().layout_info(orientation), written().frame.layout_info(orientation));
        EXPECT_EQ(made_rc.vtable()->layout_info(made_rc.borrow(), orientation),
                  written_rc.vtable()->layout_info(written_rc.borrow(), orientation));
    }
}

TEST_F(FramedPageTest, TheFramesAreTheHandWrittenPixels) {
    expect_same_pixels();
}

// The hand-written number card, placed as page_hosts.kui places the generated one.
struct HandWrittenSpinBoxHost {
    ItemTreeWeak self_weak;
    std::optional<Rc<described::SharedGlobals>> globals;
    WindowItem window;
    SpinBox spin_box;
    // Stands in for the number the generated host takes through set_copies. It starts at 1 and
    // feeds the card's value through the binding made in init.
    Property<std::int32_t> copies{1};

    // Each node gives its child count, the index of its first child, its parent and its place in
    // item_array. The card (3, 2, 0, 1) has three children from node 2, parent 0 and item 1; the
    // column (2, 5, 1, 4) has two from node 5. Leaves give 7, one past the last node, and the
    // window names itself as parent. Children of one parent must be adjacent, so inserting a node
    // shifts the indices after it.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(3, 2, 0, 1), // 1 card
        ItemTreeNode::item_node(0, 7, 1, 2), // 2 card shadow
        ItemTreeNode::item_node(0, 7, 1, 3), // 3 card face
        ItemTreeNode::item_node(2, 5, 1, 4), // 4 column
        ItemTreeNode::item_node(0, 7, 4, 5), // 5 label
        ItemTreeNode::item_node(0, 7, 4, 6), // 6 value
    };
    // The order here must follow the last argument of each node in item_tree: entry 4 is the
    // column because node 4 names item 4. Swapping two entries would leave the tree's shape intact
    // but put the wrong item at a node.
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(HandWrittenSpinBoxHost, window),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.card.root),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.card.shadow),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.card.face),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.column),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.label),
            KORVA_ITEM(HandWrittenSpinBoxHost, spin_box.value_text),
        };
    }

    static Rc<described::SharedGlobals> make_globals(ItemTreeWeak root) {
        return described::SharedGlobals::make(root);
    }
    // Gives this window the embedded fonts; the generated host gets the same ones from the
    // callback set in use_test_windows. Text sizes and pixels can only be compared when both sides
    // use the same fonts.
    void window_adapter_created(WindowAdapter& adapter) { use_embedded_fonts(adapter); }

    void init(const VRc<ItemTreeVTable, HandWrittenSpinBoxHost>& self) {
        // The 1 and 2 agree with item_tree above: the card is node 1 and its children start at
        // node 2. They have to change together with the array.
        spin_box.init(map_part(self, &HandWrittenSpinBoxHost::spin_box), 1, 2);
        const ComponentInit<HandWrittenSpinBoxHost> install(self_weak, *this);
        install.set(window.background, Color::from_argb_encoded(0xfff8fafc));
        install.set(spin_box.width, LogicalLength(190));
        install.set(spin_box.label.text, SharedString("Copies"));
        // A binding and not a fixed value: value is worked out from copies, so a later set on
        // copies reaches the card. The settings above are plain values that do not follow
        // anything.
        install.bind<&HandWrittenSpinBoxHost::shown_copies>(spin_box.value);
    }
    std::int32_t shown_copies() const { return copies.get(); }

    // The host places only the window and the card itself. The card sits at (12, 57) and takes its
    // width from the property that init sets to 190. Other nodes are passed on with their index
    // unchanged, so the card has to understand indices of this tree; one it does not place becomes
    // an empty rectangle.
    LogicalRect item_geometry(std::uint32_t node) const {
        switch (node) {
        case 0:
            return {{0, 0}, {window.width.get().get(), window.height.get().get()}};
        case 1:
            return {{12, 57}, {spin_box.width.get().get(), SpinBox::HEIGHT}};
        default:
            return spin_box.item_geometry(node).value_or(LogicalRect{});
        }
    }
};

// Holds one live host of each kind for a test and drives both with the same number. Members are
// initialized in the order they are declared, and that order matters: window setup first, then the
// two hosts, then the reference and handles taken from them.
class SpinBoxTest : public ::testing::Test {
protected:
    // Returns true only so that it can serve as a member initializer, which makes it run before
    // the hosts below are created.
    static bool use_test_windows() {
        testing::use_page_area_windows();
        // The hook has to be in place before SpinBoxHost::create() runs, or the generated window
        // could be created without the embedded fonts.
        generated::SpinBoxHostInner::on_window_adapter_created = &use_embedded_fonts;
        return true;
    }
    // Both sides must be changed together; changing one alone would make the comparisons that
    // follow meaningless.
    void set_copies(std::int32_t copies) const {
        generated.set_copies(copies);
        hand_written->copies.set(copies);
    }
    void expect_same_geometry() const {
        // The hand-written node count bounds the loop for both trees, which relies on the two
        // arrays having the same length and order. The test of node arrays and item types checks
        // that separately.
        for (std::uint32_t node = 0; node < std::size(HandWrittenSpinBoxHost::item_tree); ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(generated_rc, node).geometry(),
                      ItemRc(hand_written_rc, node).geometry());
        }
    }

    // Must stay the first member. Moved below the hosts, it would run after their creation and its
    // settings would come too late for them.
    bool windows_ready = use_test_windows();
    VRc<ItemTreeVTable, HandWrittenSpinBoxHost> hand_written =
        new_root_component<HandWrittenSpinBoxHost>().unwrap();
    generated::SpinBoxHost generated = generated::SpinBoxHost::create().unwrap();
    // component() gives const access, so the cast is needed to hold the card by a mutable
    // reference. The reference points into the component owned by generated and must therefore be
    // declared after it.
    generated::SpinBox& made =
        const_cast<generated::SpinBoxHostInner&>(*generated.component()).spin_box;
    ItemTreeRc generated_rc = ItemTreeRc(generated.component());
    ItemTreeRc hand_written_rc = ItemTreeRc(hand_written);
};

TEST(GeneratedSpinBoxSizeTest, TheClassIsNoLargerThanTheHandWrittenOne) {
    EXPECT_EQ(sizeof(generated::SpinBox), sizeof(SpinBox));
}

TEST_F(SpinBoxTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<generated::SpinBoxHostInner, HandWrittenSpinBoxHost>();
}

TEST_F(SpinBoxTest, EveryItemHasTheHandWrittenGeometry) {
    // One, two and three digits, so the value's text changes length while the geometry is compared
    // at each step.
    for (std::int32_t copies : {1, 12, 345}) {
        SCOPED_TRACE(copies);
        set_copies(copies);
        expect_same_geometry();
    }
    // The column is centred in the 90-pixel card, its texts as wide as the card.
    const LogicalRect column = ItemRc(generated_rc, 4).geometry();
    // Checked against the card's fixed height, not the other side: a column 50 high, for instance,
    // would have to start at (90 - 50) / 2 = 20. The loop has left the number at 345 by now.
    EXPECT_EQ(column.origin.y, (90 - column.size.height) / 2);
    EXPECT_EQ(ItemRc(generated_rc, 6).geometry().size.width, 190);
}

TEST_F(SpinBoxTest, BindingsAndConstantsAreTheHandWrittenOnes) {
    // Includes a negative number, so the sign has to be turned into text in the same way on both
    // sides.
    for (std::int32_t copies : {1, 12, -3}) {
        set_copies(copies);
        EXPECT_EQ(made.value_text.text.get(), hand_written->spin_box.value_text.text.get());
    }
    EXPECT_EQ(made.label.text.get(), hand_written->spin_box.label.text.get());
    const SpinBox& written = hand_written->spin_box;
    EXPECT_EQ(made.label.color.get(), written.label.color.get());
    EXPECT_EQ(made.label.font_size.get(), written.label.font_size.get());
    EXPECT_EQ(made.value_text.color.get(), written.value_text.color.get());
    EXPECT_EQ(made.value_text.font_size.get(), written.value_text.font_size.get());
    EXPECT_EQ(made.value_text.horizontal_alignment.get(),
              written.value_text.horizontal_alignment.get());
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {made.card.height.handle(), written.card.height.handle()},
        {made.label.color.handle(), written.label.color.handle()},
        {made.label.horizontal_alignment.handle(), written.label.horizontal_alignment.handle()},
        {made.value_text.font_size.handle(), written.value_text.font_size.handle()},
        {made.value_text.text.handle(), written.value_text.text.handle()},
        {made.value.handle(), written.value.handle()},
    };
    // As in the page frame's test, only agreement is required. The list mixes fixed settings with
    // value and the text made from it, so marking a bound property constant on one side alone
    // would fail.
    for (const auto& pair : pairs) {
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
}

TEST_F(SpinBoxTest, LayoutConstraintsAreTheHandWrittenOnes) {
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made.layout_info(orientation), hand_written->spin_box.layout_info(orientation));
    }
}

TEST_F(SpinBoxTest, TheFramesAreTheHandWrittenPixels) {
    for (std::int32_t copies : {1, 99}) {
        SCOPED_TRACE(copies);
        set_copies(copies);
        const Frame made_frame = frame_of(generated_rc);
        const Frame written_frame = frame_of(hand_written_rc);
        // The corner pixel serves as the background colour, as it lies outside the card, which
        // starts at (12, 57). Requiring more than 1000 painted pixels keeps two equally blank
        // frames from passing as equal.
        const test_support::PaintedArea painted =
            test_support::painted_area(made_frame, made_frame.at(0, 0));
        EXPECT_GT(painted.count, 1000u);
        // The comparison is made inside EXPECT_TRUE, so a failure reports that the buffers differ
        // without printing their contents.
        EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
    }
}

using generated::HomePageHostPage;
using HomePageTest =
    PageComparison<generated::HomePageHost, generated::HomePageHostInner, HomePage>;

// Unlike the page frame's and the spin box's size tests, these set an upper bound: a generated
// class may be smaller.
TEST(GeneratedHomePageSizeTest, TheClassesAreNoLargerThanTheHandWrittenOnes) {
    EXPECT_LE(sizeof(HomePageHostPage), sizeof(HomePage));
    EXPECT_LE(sizeof(generated::HomePageHostPageActionButtons), sizeof(ActionButton));
    EXPECT_LE(sizeof(generated::HomePageHostPageQueueRows), sizeof(NarrowPrintQueueElement));
}

// Tiles and rows are repeated elements with item trees of their own, so comparing the page's tree
// does not cover them and each needs its own comparison.
TEST_F(HomePageTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<HomePageHostPage, HomePage>();
    expect_same_tree<generated::HomePageHostPageActionButtons, ActionButton>();
    expect_same_tree<generated::HomePageHostPageQueueRows, NarrowPrintQueueElement>();
}

// The page, every action tile and every queue row, item by item.
TEST_F(HomePageTest, EveryItemHasTheHandWrittenGeometry) {
    expect_same_geometry();
    // The counts are asserted, not merely expected, because the loop below dereferences each
    // instance and must not run when one is absent.
    ASSERT_EQ(made().action_buttons.instances_vec().size(), 2u);
    ASSERT_EQ(written().action_buttons.instances_vec().size(), 2u);
    for (std::uint32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // Each instance is wrapped as a tree of its own, so node indices start again at 0 for
        // every tile instead of continuing the page's numbering.
        const ItemTreeRc made_tile(*made().action_buttons.instance_at(row));
        const ItemTreeRc written_tile(*written().action_buttons.instance_at(row));
        for (std::uint32_t node = 0; node < std::size(ActionButton::item_tree); ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(made_tile, node).geometry(), ItemRc(written_tile, node).geometry());
        }
    }
    const std::size_t rows = written().queue_rows.instances_vec().size();
    ASSERT_EQ(rows, 5u);
    ASSERT_EQ(made().queue_rows.instances_vec().size(), rows);
    for (std::uint32_t row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        const ItemTreeRc made_row(*made().queue_rows.instance_at(row));
        const ItemTreeRc written_row(*written().queue_rows.instance_at(row));
        for (std::uint32_t node = 0; node < std::size(NarrowPrintQueueElement::item_tree); ++node) {
            SCOPED_TRACE(node);
            EXPECT_EQ(ItemRc(made_row, node).geometry(), ItemRc(written_row, node).geometry());
        }
    }
}

TEST_F(HomePageTest, TheRowsShowTheHandWrittenTextsInTheHandWrittenFonts) {
    // Brings both pages up to date before instances are looked up; the references taken below
    // would otherwise depend on what had already been built.
    settle();
    const std::size_t rows = written().queue_rows.instances_vec().size();
    for (std::uint32_t row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        // The two stars first reach the instance's handle and then the component behind it.
        const auto& made_row = **made().queue_rows.instance_at(row);
        const NarrowPrintQueueElement& written_row = **written().queue_rows.instance_at(row);
        const struct {
            const ComplexText& made;
            const ComplexText& written;
        } lines[] = {{made_row.status_line, written_row.status_line},
                     {made_row.title_line, written_row.title_line}};
        for (const auto& line : lines) {
            EXPECT_EQ(line.made.text.get(), line.written.text.get());
            EXPECT_EQ(line.made.color.get(), line.written.color.get());
            EXPECT_EQ(line.made.font_family.get(), line.written.font_family.get());
            EXPECT_EQ(line.made.font_size.get(), line.written.font_size.get());
            EXPECT_EQ(line.made.line_height_factor.get(), line.written.line_height_factor.get());
            EXPECT_EQ(line.made.overflow.get(), line.written.overflow.get());
            EXPECT_EQ(is_constant(line.made.font_size.handle()),
                      is_constant(line.written.font_size.handle()));
            EXPECT_EQ(is_constant(line.made.overflow.handle()),
                      is_constant(line.written.overflow.handle()));
        }
    }
    // A literal check on top of the comparison, since both sides could be wrong alike. The line
    // joins the progress, a percent sign and the status in capitals.
    EXPECT_EQ((**made().queue_rows.instance_at(0)).status_line.text.get(),
              SharedString("63% - PRINTING"));
}

TEST_F(HomePageTest, TheTilesAndTheViewportAreSetAsByHand) {
    settle();
    for (std::uint32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const auto& made_tile = **made().action_buttons.instance_at(row);
        const ActionButton& written_tile = **written().action_buttons.instance_at(row);
        // The generated tile has the picture as its root item, where the hand-written one calls it
        // image; the properties compared are the same.
        EXPECT_EQ(made_tile.root.source.get(), written_tile.image.source.get());
        EXPECT_EQ(made_tile.root.image_fit.get(), written_tile.image.image_fit.get());
        EXPECT_EQ(made_tile.caption.text.get(), written_tile.caption.text.get());
        EXPECT_EQ(made_tile.caption.color.get(), written_tile.caption.color.get());
        EXPECT_EQ(made_tile.caption.font_size.get(), written_tile.caption.font_size.get());
        EXPECT_EQ(made_tile.touch_area.enabled.get(), written_tile.touch_area.enabled.get());
        for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
            EXPECT_EQ(made_tile.layout_info(orientation), written_tile.layout_info(orientation));
        }
    }
    EXPECT_EQ(made().queue_viewport.interactive.get(), written().queue_viewport.interactive.get());
    EXPECT_EQ(made().queue_viewport.mouse_drag_pan_enabled.get(),
              written().queue_viewport.mouse_drag_pan_enabled.get());
    EXPECT_EQ(made().queue_viewport.content_width.get(),
              written().queue_viewport.content_width.get());
    EXPECT_EQ(made().queue_viewport.content_height.get(),
              written().queue_viewport.content_height.get());
    EXPECT_EQ(is_constant(made().queue_viewport.interactive.handle()),
              is_constant(written().queue_viewport.interactive.handle()));
}

// Rows are only ever laid out down the list: across it, the hand-written row asks for its
// widest line, which nothing reads.
TEST_F(HomePageTest, LayoutConstraintsAreTheHandWrittenOnes) {
    const ItemTreeRc made_rc = made_page();
    const ItemTreeRc written_rc = written_page();
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made_rc.vtable()->layout_info(made_rc.borrow(), orientation),
                  written_rc.vtable()->layout_info(written_rc.borrow(), orientation));
    }
    for (std::uint32_t row = 0; row < 5; ++row) {
        EXPECT_EQ((**made().queue_rows.instance_at(row)).layout_info(Orientation::Vertical),
                  (**written().queue_rows.instance_at(row)).layout_info(Orientation::Vertical));
    }
}

TEST_F(HomePageTest, TheFramesAreTheHandWrittenPixels) {
    expect_same_pixels();
}

// A job printed to its end with a title too long for its row, and the rows below it gone:
// the same texts, the title elided at the card's edge, and the same pixels.
TEST_F(HomePageTest, ARowFollowsItsJob) {
    const char* title = "A-very-long-document-title-that-does-not-fit-in-its-row.pdf";
    // Each side has its own PrinterQueueItem type, so the same job is written out twice. The
    // values in the two arrays must be kept equal for the comparison to mean anything.
    const std::array<described::PrinterQueueItem, 1> written_rows{described::PrinterQueueItem{
        .title = SharedString(title), .status = SharedString("printing"), .progress = 100}};
    const std::array<generated::PrinterQueueItem, 1> made_rows{generated::PrinterQueueItem{
        .title = SharedString(title), .status = SharedString("printing"), .progress = 100}};
    (*(*hand_written)->globals)
        ->printer_queue->jobs.set(ModelRc<described::PrinterQueueItem>::from_array(written_rows));
    (*host_inner().globals)
        ->printer_queue->jobs.set(ModelRc<generated::PrinterQueueItem>::from_array(made_rows));
    // The new models have to be turned into rows before anything is read: the list goes from five
    // rows to one.
    settle();
    ASSERT_EQ(made().queue_rows.instances_vec().size(), 1u);
    const auto& made_row = **made().queue_rows.instance_at(0);
    EXPECT_EQ(made_row.status_line.text.get(), SharedString("100% - PRINTING"));
    // The property keeps the whole title. Eliding affects only what is drawn, so it is the pixel
    // comparison below that covers it.
    EXPECT_EQ(made_row.title_line.text.get(), SharedString(title));
    expect_same_geometry();
    expect_same_pixels();
}

// A tap on a tile opens its sub-page, in both.
TEST_F(HomePageTest, ATileOpensItsSubPage) {
    settle();
    (**made().action_buttons.instance_at(1)).touch_area.clicked.call(std::tuple<>());
    (**written().action_buttons.instance_at(1)).touch_area.clicked.call(std::tuple<>());
    // The two clicks act on separate globals with separate enum types, so each side is checked
    // against its own Scan value.
    EXPECT_EQ((*host_inner().globals)->printer_state->current_subpage.get(),
              generated::SubPage::Scan);
    EXPECT_EQ((*(*hand_written)->globals)->printer_state->current_subpage.get(),
              described::SubPage::Scan);
}

// A layout inside a repeated or conditional element places the instance's own items, from a
// cache of the instance.
TEST(GeneratedDynamicLayoutTest, InstancesLayOutTheirOwnItems) {
    testing::use_page_area_windows();
    const generated::ListingHost host = generated::ListingHost::create().unwrap();
    generated::ListingHostInner& inner =
        const_cast<generated::ListingHostInner&>(*host.component());
    WindowInner& window = (*inner.globals)->window_adapter_impl().unwrap()->window().inner();
    // The repeated rows are looked up only after this call, which builds the instances they are
    // read from.
    window.ensure_tree_instantiated();
    ASSERT_EQ(inner.rows.instances_vec().size(), 2u);
    for (std::uint32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const ItemTreeRc instance(*inner.rows.instance_at(row));
        // The badge grows with the row: 10 wide in row 0 and 20 in row 1. Different widths make a
        // layout cache shared between instances visible.
        const float badge_width = 10 + 10 * static_cast<float>(row);
        // Item 0 is placed in the host, 48 further down for each row: y is 4 and then 52, which
        // leaves 8 between rows 40 high. The items inside are relative to their row, so the badge
        // is at (0, 0) in both.
        EXPECT_EQ(ItemRc(instance, 0).geometry(),
                  (LogicalRect{{0, 4 + 48 * static_cast<float>(row)}, {200, 40}}));
        EXPECT_EQ(ItemRc(instance, 1).geometry(), (LogicalRect{{0, 0}, {badge_width, 40}}));
        const LogicalRect caption = ItemRc(instance, 2).geometry();
        // The caption starts 6 after the badge and takes the rest of the 200. In row 1 that is x =
        // 20 + 6 = 26 and width 200 - 20 - 6 = 174.
        EXPECT_EQ(caption.origin.x, badge_width + 6);
        EXPECT_EQ(caption.size.width, 200 - badge_width - 6);
        const generated::ListingHostRows& shown = **inner.rows.instance_at(row);
        EXPECT_EQ(shown.caption.text.get(), SharedString(row == 0 ? "First" : "Second"));
        EXPECT_EQ(shown.caption.font_family.get(), SharedString("Inter 24pt"));
        EXPECT_EQ(shown.caption.overflow.get(), TextOverflow::Elide);
        EXPECT_EQ(shown.caption.line_height_factor.get(), 1.0f);
        EXPECT_TRUE(detail::is_constant_head_word(shown.caption.overflow.handle().dependencies()));
    }
    // The conditional element has no instance while its condition is false. Setting the flag is
    // followed by another instantiation pass before the instance is asserted and dereferenced.
    EXPECT_FALSE(inner.note.instance_at(0));
    host.set_empty(true);
    window.ensure_tree_instantiated();
    ASSERT_TRUE(inner.note.instance_at(0));
    const ItemTreeRc note(*inner.note.instance_at(0));
    const LogicalRect first = ItemRc(note, 1).geometry();
    const LogicalRect second = ItemRc(note, 2).geometry();
    // Without a positive height, the check on the second text would pass for a layout that gave
    // the first no room. With a height of 18, for instance, the second must start at 20.
    EXPECT_GT(first.size.height, 0);
    EXPECT_EQ(first.origin.y, 0);
    EXPECT_EQ(second.origin.y, first.size.height + 2);
    // The note's own root is placed in the host, at y 100, while its two texts above are measured
    // from that root.
    EXPECT_EQ(ItemRc(note, 0).geometry().origin.y, 100);
}

// A cell's own minimum, maximum and stretch shape how its layout shares the space.
TEST(GeneratedCellConstraintTest, CellsKeepTheirBoundsAndShares) {
    testing::use_page_area_windows();
    const generated::SplitHost host = generated::SplitHost::create().unwrap();
    const ItemTreeRc root(host.component());
    const auto at = [&root](std::uint32_t node) { return ItemRc(root, node).geometry(); };
    using Inner = generated::SplitHostInner;
    // Both layouts share 300. Here one cell is held to 48 and the other takes what is left, 300 -
    // 48 = 252.
    EXPECT_EQ(at(Inner::SIDE), (LogicalRect{{0, 0}, {48, 40}}));
    EXPECT_EQ(at(Inner::AREA), (LogicalRect{{48, 0}, {252, 40}}));
    // The same 300 is split two to one, giving 200 and 100, and the second cell starts where the
    // first ends.
    EXPECT_EQ(at(Inner::WIDE), (LogicalRect{{0, 0}, {200, 40}}));
    EXPECT_EQ(at(Inner::NARROW), (LogicalRect{{200, 0}, {100, 40}}));
}

} // namespace
} // namespace korva
