// The drop-down as the UI compiler generates it from demo/ui/combo_box.kui, beside the
// hand-written ComboBox, each in a window as large as a page area: the same node arrays and
// item types, geometry, values and pixels, and, once opened, the same list: its popup, entries
// and separators node for node, where the window shows it and how it closes.
#include "core/components/component_init.h"
#include "core/components/root_component.h"
#include "core/item_tree/item_rc.h"
#include "core/items/window_item.h"
#include "core/properties/dependency_list.h"
#include "core/window/window_inner.h"
#include "demo/combo_box.h"
#include "demo/combo_box_popup.h"
#include "demo/ui/globals.h"
#include "page_comparison.h"
#include "settings_hosts.h"
#include "support/page_host.h"
#include "support/scene_frame.h"
#include "support/test_window_adapter.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <tuple>

namespace korva {
namespace {

using test_support::expect_same_tree;
using test_support::Frame;
using test_support::is_constant;
using test_support::use_embedded_fonts;

// Three rows, so 0 to 2 are the indices that name one. The tests below count on this: row 2 is
// "Draft", 3 is the first index past the end, and two separators stand between three entries.
ModelRc<SharedString> qualities() {
    const std::array<SharedString, 3> rows = {SharedString("Best"), SharedString("Medium"),
                                              SharedString("Draft")};
    return ModelRc<SharedString>::from_array(rows);
}

// The hand-written drop-down, placed as settings_hosts.kui places the generated one.
struct HandWrittenComboBoxHost {
    ItemTreeWeak self_weak;
    // Empty until the globals are made from make_globals. It has to hold a value before init runs,
    // which dereferences it without a check.
    std::optional<Rc<described::SharedGlobals>> globals;
    WindowItem window;
    ComboBox combo;

    // The arguments are the number of children, the node of the first child, the parent node and
    // the place in item_array. Children of one item stand side by side: node 1 has 5 from node 2
    // on, so 2 to 6, and node 5 has 2 from node 7 on, so 7 and 8. A leaf names 9, the length of
    // the array. A node put in between shifts the numbers after it, also those given to combo.init
    // and the cases of item_geometry.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 window
        ItemTreeNode::item_node(5, 2, 0, 1), // 1 card
        ItemTreeNode::item_node(0, 9, 1, 2), // 2 card shadow
        ItemTreeNode::item_node(0, 9, 1, 3), // 3 card face
        ItemTreeNode::item_node(0, 9, 1, 4), // 4 label
        ItemTreeNode::item_node(2, 7, 1, 5), // 5 value box
        ItemTreeNode::item_node(0, 9, 1, 6), // 6 touch area
        ItemTreeNode::item_node(0, 9, 5, 7), // 7 value text
        ItemTreeNode::item_node(0, 9, 5, 8), // 8 arrow
    };
    // The last argument of a node above indexes this array, so the two must keep the same order.
    // All nine nodes are items here, which makes the item index equal to the node index.
    static constexpr auto item_array() {
        return std::array{
            KORVA_ITEM(HandWrittenComboBoxHost, window),
            KORVA_ITEM(HandWrittenComboBoxHost, combo.card.root),
            KORVA_ITEM(HandWrittenComboBoxHost, combo.card.shadow),
            KORVA_ITEM(HandWrittenComboBoxHost, combo.card.face),
            KORVA_ITEM(HandWrittenComboBoxHost, combo.label),
            KORVA_ITEM(HandWrittenComboBoxHost, combo.value_box),
            KORVA_ITEM(HandWrittenComboBoxHost, combo.touch_area),
            KORVA_ITEM(HandWrittenComboBoxHost, combo.value_text),
            KORVA_ITEM(HandWrittenComboBoxHost, combo.arrow),
        };
    }

    static Rc<described::SharedGlobals> make_globals(ItemTreeWeak root) {
        return described::SharedGlobals::make(root);
    }
    // The generated host gets the same function through its static hook in use_test_windows. Were
    // the fonts set in one host only, texts would differ in size and pixels for a reason that has
    // nothing to do with the drop-down.
    void window_adapter_created(WindowAdapter& adapter) { use_embedded_fonts(adapter); }

    void init(const VRc<ItemTreeVTable, HandWrittenComboBoxHost>& self) {
        // The drop-down is told where its nodes lie in the tree of the host: its card is node 1
        // and the children of the card start at node 2, as item_tree has them.
        combo.init(map_part(self, &HandWrittenComboBoxHost::combo), *globals, 1, 2);
        const ComponentInit<HandWrittenComboBoxHost> install(self_weak, *this);
        install.set(window.background, Color::from_argb_encoded(0xfff8fafc));
        // item_geometry reads this width back for the card, so it is both the size of the
        // drop-down and the size of node 1.
        install.set(combo.width, LogicalLength(300));
        install.set(combo.label.text, SharedString("Quality"));
        install.set(combo.model, qualities());
    }

    // The host places what it shows itself, the window and the card. The other nodes are passed on
    // with the number they have in this tree, as the drop-down learned its offsets in init. A node
    // it does not know gets an empty rectangle.
    LogicalRect item_geometry(std::uint32_t node) const {
        switch (node) {
        case 0:
            return {{0, 0}, {window.width.get().get(), window.height.get().get()}};
        case 1:
            return {{60, 57}, {combo.width.get().get(), ComboBox::HEIGHT}};
        default:
            return combo.item_geometry(node).value_or(LogicalRect{});
        }
    }
};

using MadeList = generated::ComboBoxList;

class GeneratedComboBoxTest : public ::testing::Test {
protected:
    // It returns a value so that it can initialise a member and thereby run before the members
    // declared after it. The hook is static and has to be in place before the generated host is
    // created.
    static bool use_test_windows() {
        testing::use_page_area_windows();
        generated::ComboBoxHostInner::on_window_adapter_created = &use_embedded_fonts;
        return true;
    }

    // Works for both hosts, as each keeps its globals behind the same window_adapter_impl. The
    // adapter belongs to the host, so the reference is good for as long as the fixture holds that
    // host.
    template <typename Globals>
    static WindowInner& window_of(const Globals& globals) {
        return globals->window_adapter_impl().unwrap()->window().inner();
    }
    WindowInner& made_window() const { return window_of(*generated.component()->globals); }
    WindowInner& written_window() const { return window_of(*hand_written->globals); }

    // Keeps the two drop-downs in step; a test that sets one alone can no longer compare them. It
    // can be const because one is reached through a reference and the other through a counted
    // pointer, which do not pass the constness of the fixture on.
    void set_index(std::int32_t index) const {
        made.current_index.set(index);
        hand_written->combo.current_index.set(index);
    }
    // Calls the handler of the touch area directly, so neither hit testing nor the event queue
    // takes part. The event carries the kind alone; its other fields keep their defaults, and both
    // sides get the very same one.
    void pointer(PointerEventKind kind) const {
        const std::tuple<PointerEvent> event(PointerEvent{.kind = kind});
        made.touch_area.pointer_event.call(event);
        hand_written->combo.touch_area.pointer_event.call(event);
    }
    static std::size_t open_popups(WindowInner& window) {
        return window.active_popups().borrow()->size();
    }
    // At least one popup must be open, as the back of an empty list does not exist. The reference
    // points into the list of the window, so it must not be kept across a call that opens or
    // closes a popup.
    static const PopupWindow& top_popup(WindowInner& window) {
        return window.active_popups().borrow()->back();
    }
    // The popup on top must be the generated list, since the result of the downcast is
    // dereferenced unchecked. The caller gets a counted pointer of its own, so the list outlives a
    // handler that closes it, such as that of close_area.
    VRc<ItemTreeVTable, MadeList> made_list() const {
        return *top_popup(made_window()).component.downcast<MadeList>();
    }
    VRc<ItemTreeVTable, ComboBoxPopup> written_list() const {
        return *top_popup(written_window()).component.downcast<ComboBoxPopup>();
    }

    static void expect_same_geometry(const ItemTreeRc& made_rc, const ItemTreeRc& written_rc) {
        const auto nodes = written_rc.vtable()->get_item_tree(written_rc.borrow());
        // The loop uses one node number for both trees, so their lengths have to agree first. A
        // failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(made_rc.vtable()->get_item_tree(made_rc.borrow()).len, nodes.len);
        for (std::uint32_t node = 0; node < nodes.len; ++node) {
            SCOPED_TRACE(node);
            // The instances of a dynamic node are compared on their own.
            if (nodes.ptr[node].is_item()) {
                EXPECT_EQ(ItemRc(made_rc, node).geometry(), ItemRc(written_rc, node).geometry());
            }
        }
    }

    // The host with its open lists over it.
    static Frame frame_of(const ItemTreeRc& root, WindowInner& window, WindowAdapter& adapter) {
        // The host is drawn first and the popups after it in the order of the list, so that a
        // later one covers what lies below. Both sides get a frame of the page area, at scale 1
        // and not rotated, which makes their pixel buffers comparable one to one.
        Frame drawn(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
        test_support::render_frame(root, drawn);
        const auto popups = window.active_popups().borrow();
        for (const PopupWindow& popup : *popups) {
            // Null for a popup that is not embedded in this window; it has no place in the frame
            // and is left out.
            if (const LogicalPoint* at = popup.embedded_at()) {
                render_component_to_buffer(
                    popup.component, adapter,
                    test_support::frame_geometry(drawn, ScaleFactor(1),
                                                 RenderingRotation::NoRotation),
                    drawn.target(), test_support::whole_frame(drawn), *at);
            }
        }
        return drawn;
    }
    void expect_same_pixels() const {
        const Frame made_frame =
            frame_of(generated_rc, made_window(),
                     *(*generated.component()->globals)->window_adapter_impl().unwrap());
        const Frame written_frame =
            frame_of(hand_written_rc, written_window(),
                     *(*hand_written->globals)->window_adapter_impl().unwrap());
        // The corner pixel stands for the background. Two blank frames would be equal as well, so
        // the count makes sure that something was drawn before equality says anything.
        const test_support::PaintedArea painted =
            test_support::painted_area(made_frame, made_frame.at(0, 0));
        EXPECT_GT(painted.count, 1000u);
        EXPECT_TRUE(made_frame.pixels == written_frame.pixels);
    }

    // Members are initialised in the order of their declaration, and the order matters here: the
    // test windows come first, then the hosts that open in them, then the references and handles
    // taken from those hosts.
    bool windows_ready = use_test_windows();
    VRc<ItemTreeVTable, HandWrittenComboBoxHost> hand_written =
        new_root_component<HandWrittenComboBoxHost>().unwrap();
    generated::ComboBoxHost generated = generated::ComboBoxHost::create().unwrap();
    // The component is handed out as const, while the tests set properties and call handlers on
    // it. The reference points into the component that `generated` owns, so it must stay declared
    // after it.
    generated::ComboBox& made =
        const_cast<generated::ComboBoxHostInner&>(*generated.component()).combo;
    ItemTreeRc generated_rc = ItemTreeRc(generated.component());
    ItemTreeRc hand_written_rc = ItemTreeRc(hand_written);
};

TEST(GeneratedComboBoxSizeTest, TheClassesAreNoLargerThanTheHandWrittenOnes) {
    // Read from the types alone, so this test needs no fixture and no window.
    EXPECT_EQ(sizeof(generated::ComboBox), sizeof(ComboBox));
    // The list reads the drop-down's model and index where they are: no copies of its own.
    EXPECT_LE(sizeof(MadeList), sizeof(ComboBoxPopup));
    EXPECT_EQ(sizeof(generated::ComboBoxEntries), sizeof(ComboBoxPopupEntry));
    EXPECT_EQ(sizeof(generated::ComboBoxSeparators), sizeof(ComboBoxSeparator));
}

TEST_F(GeneratedComboBoxTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    // The host covers the closed drop-down. The list is a tree of its own, and so are its repeated
    // entries and separators, which is why each of them is compared by itself.
    expect_same_tree<generated::ComboBoxHostInner, HandWrittenComboBoxHost>();
    expect_same_tree<MadeList, ComboBoxPopup>();
    expect_same_tree<generated::ComboBoxEntries, ComboBoxPopupEntry>();
    expect_same_tree<generated::ComboBoxSeparators, ComboBoxSeparator>();
}

TEST_F(GeneratedComboBoxTest, TheValueBoxShowsTheRowAtTheCurrentIndexAsByHand) {
    // Past the last row and before the first: nothing.
    for (std::int32_t index : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(index);
        set_index(index);
        EXPECT_EQ(made.value_text.text.get(), hand_written->combo.value_text.text.get());
        expect_same_geometry(generated_rc, hand_written_rc);
    }
    // The label is no part of what the index drives, so it still has its text after the five
    // values.
    EXPECT_EQ(made.label.text.get(), SharedString("Quality"));
}

TEST_F(GeneratedComboBoxTest, ConstantsAreSetAndMarkedConstantAsByHand) {
    const ComboBox& written = hand_written->combo;
    EXPECT_EQ(made.label.color.get(), written.label.color.get());
    EXPECT_EQ(made.value_box.border_color.get(), written.value_box.border_color.get());
    EXPECT_EQ(made.value_text.horizontal_alignment.get(),
              written.value_text.horizontal_alignment.get());
    EXPECT_EQ(made.value_text.vertical_alignment.get(),
              written.value_text.vertical_alignment.get());
    // Compares the size of the two pictures; whether their pixels agree is left to the frame
    // tests.
    EXPECT_EQ(made.arrow.source.get().size(), written.arrow.source.get().size());
    // The pairs refer to the handles inside the two components, so nothing is copied and the flags
    // read below are those of the live properties.
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {made.card.height.handle(), written.card.height.handle()},
        {made.label.font_size.handle(), written.label.font_size.handle()},
        {made.value_box.border_radius.handle(), written.value_box.border_radius.handle()},
        {made.value_box.border_width.handle(), written.value_box.border_width.handle()},
        {made.touch_area.enabled.handle(), written.touch_area.enabled.handle()},
        {made.value_text.color.handle(), written.value_text.color.handle()},
        {made.value_text.text.handle(), written.value_text.text.handle()},
        {made.arrow.source.handle(), written.arrow.source.handle()},
    };
    for (const auto& pair : pairs) {
        // What counts is that both sides agree, not that a property is constant: a text that
        // follows the index passes if neither side marks it.
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made.layout_info(orientation), written.layout_info(orientation));
    }
}

TEST_F(GeneratedComboBoxTest, OnlyTheFingerLiftingOpensTheListAsByHand) {
    for (const PointerEventKind kind :
         {PointerEventKind::Down, PointerEventKind::Move, PointerEventKind::Cancel}) {
        pointer(kind);
        EXPECT_EQ(open_popups(made_window()), 0u) << static_cast<int>(kind);
        EXPECT_EQ(open_popups(written_window()), 0u);
    }
    pointer(PointerEventKind::Up);
    // ASSERT, as top_popup needs an open popup on either side.
    ASSERT_EQ(open_popups(made_window()), 1u);
    ASSERT_EQ(open_popups(written_window()), 1u);
    const PopupWindow& shown = top_popup(made_window());
    EXPECT_EQ(shown.close_policy, top_popup(written_window()).close_policy);
    EXPECT_EQ(shown.kind, top_popup(written_window()).kind);
    // Dereferencing also relies on both lists being embedded in their window; for one that is not,
    // embedded_at gives null.
    EXPECT_EQ(*shown.embedded_at(), *top_popup(written_window()).embedded_at());
    EXPECT_EQ(made.list_popup, shown.popup_id);
    EXPECT_EQ(made_list()->list.width.get(), written_list()->root.width.get());
    EXPECT_EQ(made_list()->list.height.get(), written_list()->root.height.get());
    // Opening again leaves one list.
    pointer(PointerEventKind::Up);
    EXPECT_EQ(open_popups(made_window()), 1u);
    // Asked for anew, because the second opening may have replaced the popup that `shown` refers
    // to. The drop-down must hold the id of the list now open, or it could not close it later.
    EXPECT_EQ(made.list_popup, top_popup(made_window()).popup_id);
}

TEST_F(GeneratedComboBoxTest, TheOpenListIsTheHandWrittenOneNodeForNode) {
    // Each of the three rows is the current one once. The list of the round before is still open
    // when the next begins; opening again leaves one, so the top popup is the one just made.
    for (std::int32_t index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        set_index(index);
        pointer(PointerEventKind::Up);
        // The entries and separators are repeated, and their instances exist once the tree has
        // been instantiated. Without this, instance_at below would have nothing to give.
        made_window().ensure_tree_instantiated();
        written_window().ensure_tree_instantiated();
        expect_same_geometry(ItemTreeRc(made_list()), ItemTreeRc(written_list()));
        ASSERT_EQ(made_list()->entries.range(), written_list()->entries.range());
        ASSERT_EQ(made_list()->separators.range(), written_list()->separators.range());
        for (std::uint32_t row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            const auto made_entry = *made_list()->entries.instance_at(row);
            const auto written_entry = *written_list()->entries.instance_at(row);
            expect_same_geometry(ItemTreeRc(made_entry), ItemTreeRc(written_entry));
            EXPECT_EQ(made_entry->entry_text.text.get(), written_entry->text.text.get());
            EXPECT_EQ(made_entry->entry_text.color.get(), written_entry->text.color.get());
            const BorderRectangle& made_root = made_entry->entries;
            const BorderRectangle& written_root = written_entry->root;
            // Corner by corner, so that a radius set on the wrong corner does not go unnoticed.
            EXPECT_EQ(made_root.border_top_left_radius.get(),
                      written_root.border_top_left_radius.get());
            EXPECT_EQ(made_root.border_top_right_radius.get(),
                      written_root.border_top_right_radius.get());
            EXPECT_EQ(made_root.border_bottom_left_radius.get(),
                      written_root.border_bottom_left_radius.get());
            EXPECT_EQ(made_root.border_bottom_right_radius.get(),
                      written_root.border_bottom_right_radius.get());
        }
        // One line fewer than there are rows: three entries, two separators.
        for (std::uint32_t line = 0; line < 2; ++line) {
            expect_same_geometry(ItemTreeRc(*made_list()->separators.instance_at(line)),
                                 ItemTreeRc(*written_list()->separators.instance_at(line)));
        }
        // The list is still open here, so frame_of draws it over the host and the comparison
        // covers both.
        expect_same_pixels();
    }
}

TEST_F(GeneratedComboBoxTest, ChoosingAnEntryShowsItAndClosesTheList) {
    pointer(PointerEventKind::Up);
    // The click below goes to an entry, which is an instance of the repeater and has to be created
    // first. The hand-written list opens too but is not touched again; the checks are on the
    // generated one.
    made_window().ensure_tree_instantiated();
    (*made_list()->entries.instance_at(2))->entry_touch.clicked.call(std::tuple<>());
    EXPECT_EQ(open_popups(made_window()), 0u);
    // The stored id must go along with the popup, or the drop-down would still take its list for
    // open.
    EXPECT_FALSE(made.list_popup);
    EXPECT_EQ(made.current_index.get(), 2);
    EXPECT_EQ(made.value_text.text.get(), SharedString("Draft"));
}

TEST_F(GeneratedComboBoxTest, ATouchBesideTheEntriesClosesTheListAndKeepsTheChoice) {
    pointer(PointerEventKind::Up);
    // No instantiation is needed here: close_area belongs to the list itself and not to a repeated
    // entry.
    made_list()->close_area.clicked.call(std::tuple<>());
    EXPECT_EQ(open_popups(made_window()), 0u);
    EXPECT_FALSE(made.list_popup);
    // No test step has set the index, so it is still 0, where it began.
    EXPECT_EQ(made.current_index.get(), 0);
}

TEST_F(GeneratedComboBoxTest, TheClosedCardIsTheHandWrittenPixels) {
    // No popup is open, so frame_of adds nothing to the host and the closed card alone is
    // compared.
    expect_same_pixels();
}

} // namespace
} // namespace korva
