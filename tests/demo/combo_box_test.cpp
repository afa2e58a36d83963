// The combo box on the settings page and the list it opens: when the list opens, where it
// stands and what it shows, how it closes, and one list at a time.
#include "demo/ui/combo_box.h"
#include "demo/ui/settings_page.h"
#include "support/form_page_host.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using described::ComboBox;
using described::ComboBoxEntries;
using described::ComboBoxList;
using described::SettingsPage;
using PopupRc = VRc<ItemTreeVTable, ComboBoxList>;

// Starts each test on the settings page. The accessors look up the page, the combo box and the
// popup anew on each call, so a test that reopens the list sees the new popup and not the closed
// one.
class ComboBoxTest : public ::testing::Test, public test_support::PageHostFixture {
protected:
    ComboBoxTest() { show(described::Pages::Settings); }

    // Needs the settings page to be showing, because its first instance is dereferenced unchecked.
    SettingsPage& page() const { return *(*page_host().settings.instance_at(0)).get(); }
    ComboBox& combo() const { return page().quality; }
    std::size_t open_popups() const { return window().active_popups().borrow()->size(); }
    // Needs at least one open popup, which is why tests assert the count first where it is in
    // doubt. Use the reference before the next open or close changes the list.
    const PopupWindow& top_popup() const { return window().active_popups().borrow()->back(); }
    PopupRc popup() const { return *top_popup().component.downcast<ComboBoxList>(); }
    VRc<ItemTreeVTable, ComboBoxEntries> entry(std::uint32_t row) const {
        return *popup()->entries.instance_at(row);
    }

    // Calls the touch area's handler directly instead of tapping, so one event kind can be sent
    // alone, and an Up still reaches the combo box while its open list would catch a tap.
    void pointer(PointerEventKind kind) const {
        combo().touch_area.pointer_event.call(std::tuple<PointerEvent>(PointerEvent{.kind = kind}));
        settle();
    }
    // A tap on the value box: the finger lifting there opens the list.
    void open() const { tap(centre_of(combo().link.item_rc(ComboBox::VALUE_BOX))); }
};

TEST_F(ComboBoxTest, ShowsTheModelRowAtTheCurrentIndex) {
    EXPECT_EQ(combo().value_text.text.get(), "Best");
    combo().current_index.set(1);
    EXPECT_EQ(combo().value_text.text.get(), "Medium");
    // No such row: nothing.
    combo().current_index.set(3);
    EXPECT_EQ(combo().value_text.text.get(), "");
    // The model has rows 0 to 2, so 3 above is the first index past the end and -1 the first
    // before the start.
    combo().current_index.set(-1);
    EXPECT_EQ(combo().value_text.text.get(), "");
}

TEST_F(ComboBoxTest, ThePartsSitOnTheCard) {
    const float card = combo().width.get().get();
    const auto local = [&](std::uint32_t node) { return combo().link.item_rc(node).geometry(); };
    const auto text_of = [&](const SimpleText& text, std::uint32_t node) {
        return test_support::measured_text(text, combo().link.item_rc(node));
    };
    const LogicalSize label = text_of(combo().label, ComboBox::LABEL);
    const LogicalSize value = text_of(combo().value_text, ComboBox::VALUE_TEXT);
    // Zero-sized texts would let the geometry comparisons below pass without anything having been
    // laid out.
    ASSERT_GT(label.width, 0);
    ASSERT_GT(value.width, 0);
    EXPECT_EQ(local(ComboBox::LABEL), (LogicalRect{{13, 13}, label}));
    EXPECT_EQ(local(ComboBox::VALUE_BOX), (LogicalRect{{13, 47}, {card - 26, 48}}));
    // The 108 is the box's top at 47, its height of 48 and the same margin of 13 below it.
    EXPECT_EQ(local(ComboBox::TOUCH_AREA), (LogicalRect{{0, 0}, {card, 108}}));
    // The value text and the arrow are placed relative to the value box, not the card. The text is
    // centred in its height of 48; the arrow is too, at (48 - 20) / 2 = 14, and ends 13 before the
    // box's right edge.
    EXPECT_EQ(local(ComboBox::VALUE_TEXT), (LogicalRect{{12, (48 - value.height) / 2}, value}));
    // Image 5 is 20 x 20.
    EXPECT_EQ(local(ComboBox::ARROW), (LogicalRect{{card - 26 - 20 - 13, 14}, {20, 20}}));
}

TEST_F(ComboBoxTest, OnlyTheFingerLiftingOpensTheList) {
    // These kinds go first, while no list is open, so a count above 0 can only come from the event
    // just sent.
    for (const PointerEventKind kind :
         {PointerEventKind::Down, PointerEventKind::Move, PointerEventKind::Cancel}) {
        pointer(kind);
        EXPECT_EQ(open_popups(), 0u) << static_cast<int>(kind);
    }
    pointer(PointerEventKind::Up);
    ASSERT_EQ(open_popups(), 1u);
    EXPECT_EQ(top_popup().close_policy, PopupClosePolicy::CloseOnClickOutside);
    EXPECT_EQ(top_popup().kind, PopupKind::TakesFocus);
    // The combo box keeps the id of its popup; the tests below expect it to be empty again once
    // the list has closed.
    EXPECT_EQ(combo().list_popup, top_popup().popup_id);
}

TEST_F(ComboBoxTest, TheListIsPlacedInsideTheWindow) {
    open();
    ASSERT_EQ(open_popups(), 1u);
    // The card's corner (60, 57) would leave 320 x 240 hanging below the window: it is moved
    // up to the window's bottom edge.
    const LogicalPoint* at = top_popup().location.embedded_at();
    ASSERT_NE(at, nullptr);
    // At y 57 the list would end at 297, 25 below the window's 272, so it is moved up to 32. The x
    // of 60 stays as it was.
    EXPECT_EQ(*at, (LogicalPoint{48 + 12, 272 - 240}));
    EXPECT_EQ(popup()->list.width.get(), LogicalLength(320));
    EXPECT_EQ(popup()->list.height.get(), LogicalLength(240));
}

TEST_F(ComboBoxTest, TheListShowsOneEntryPerRowWithSeparatorsBetween) {
    open();
    ASSERT_EQ(popup()->entries.range(), (IndexRange{0, 3}));
    ASSERT_EQ(popup()->separators.range(), (IndexRange{0, 2}));
    struct Row {
        const char* text;
        float top_radius;
        float bottom_radius;
    };
    // Only the outer corners are rounded, the top of the first row and the bottom of the last, so
    // the stacked rows form one rounded shape.
    const std::array<Row, 3> rows = {{{"Best", 14, 0}, {"Medium", 0, 0}, {"Draft", 0, 14}}};
    for (std::uint32_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const ComboBoxEntries& shown = *entry(row).get();
        EXPECT_EQ(shown.entry_text.text.get(), rows[row].text);
        EXPECT_EQ(shown.entries.border_top_left_radius.get().get(), rows[row].top_radius);
        EXPECT_EQ(shown.entries.border_top_right_radius.get().get(), rows[row].top_radius);
        EXPECT_EQ(shown.entries.border_bottom_left_radius.get().get(), rows[row].bottom_radius);
        EXPECT_EQ(shown.entries.border_bottom_right_radius.get().get(), rows[row].bottom_radius);
        // The number given to ItemRc is the item's index in the entry's own tree: 0 the whole row,
        // 1 its text, 2 a 20 x 20 item at its right. Rows start at 0, 58 and 116 and end at 174.
        EXPECT_EQ(ItemRc(entry(row), 0).geometry(),
                  (LogicalRect{{0, 58.0f * static_cast<float>(row)}, {192, 58}}));
        const ItemRc text(entry(row), 1);
        const LogicalSize natural = test_support::measured_text(shown.entry_text, text);
        ASSERT_GT(natural.width, 0);
        EXPECT_EQ(text.geometry(), (LogicalRect{{12, (58 - natural.height) / 2}, natural}));
        // Centred in the row at (58 - 20) / 2 = 19, and 12 from the right edge, the same margin as
        // the text has on the left.
        EXPECT_EQ(ItemRc(entry(row), 2).geometry(), (LogicalRect{{160, 19}, {20, 20}}));
    }
    for (std::uint32_t line = 0; line < 2; ++line) {
        const ItemTreeRc separator = *popup()->separators.instance_at(line);
        // Each line lies on the first pixel row of the entry below it, at 58 and 116.
        EXPECT_EQ(ItemRc(separator, 0).geometry(),
                  (LogicalRect{{0, 58.0f * static_cast<float>(line + 1)}, {192, 1}}));
    }
}

TEST_F(ComboBoxTest, TheHighlightAndTheWhiteTextFollowTheSelection) {
    // Image 7 is 190 x 72, in a list 174 high.
    struct Case {
        std::int32_t index;
        float highlight_y;
    };
    // The highlight is taller than a row. Centred on its row it would start at -7 for the first
    // and 109 for the last, so those two are expected one pixel inside the list, at 1 and 101; the
    // middle one is centred at 51.
    for (const Case c : {Case{0, 1}, Case{1, (174 - 72) / 2.0f}, Case{2, 174 - 72 - 1}}) {
        SCOPED_TRACE(c.index);
        combo().current_index.set(c.index);
        open();
        EXPECT_EQ(ItemRc(popup(), ComboBoxList::HIGHLIGHT).geometry(),
                  (LogicalRect{{1, c.highlight_y}, {190, 72}}));
        for (std::int32_t row = 0; row < 3; ++row) {
            const Brush expected =
                Color::from_argb_encoded(row == c.index ? 0xffffffff : 0xff473f74);
            EXPECT_EQ(entry(static_cast<std::uint32_t>(row))->entry_text.color.get(), expected);
        }
        // Closed before the next round, since a tap would not reach the value box while a list is
        // open.
        combo().close_list();
    }
}

TEST_F(ComboBoxTest, ChoosingAnEntryShowsItAndClosesTheList) {
    open();
    tap(centre_of(ItemRc(entry(2), 3)));
    EXPECT_EQ(open_popups(), 0u);
    EXPECT_EQ(combo().current_index.get(), 2);
    EXPECT_EQ(combo().value_text.text.get(), "Draft");
    EXPECT_FALSE(combo().list_popup);
}

TEST_F(ComboBoxTest, APressOutsideClosesTheListWithoutReachingWhatIsBelow) {
    open();
    ASSERT_EQ(open_popups(), 1u);
    // This point is left of the list, which starts at x 60, and over the side bar. A click count
    // of 0 shows that the press was used up by closing the list.
    tap({20, 100});
    EXPECT_EQ(open_popups(), 0u);
    EXPECT_EQ(page_host().side_bar_clicks, 0);
    EXPECT_FALSE(combo().list_popup);
    EXPECT_EQ(combo().current_index.get(), 0);
    // With the list closed, the same tap reaches the side bar.
    tap({20, 100});
    EXPECT_EQ(page_host().side_bar_clicks, 1);
}

TEST_F(ComboBoxTest, ATouchOnTheListBesideTheEntriesClosesIt) {
    open();
    // Copied before the tap, which removes the popup it comes from.
    const LogicalPoint corner = *top_popup().location.embedded_at();
    tap({corner.x + 20, corner.y + 20});
    EXPECT_EQ(open_popups(), 0u);
    EXPECT_EQ(combo().current_index.get(), 0);
}

TEST_F(ComboBoxTest, OpeningTwiceLeavesOneList) {
    pointer(PointerEventKind::Up);
    const std::uint32_t first = *combo().list_popup;
    pointer(PointerEventKind::Up);
    ASSERT_EQ(open_popups(), 1u);
    // A new id with a count of one shows that the second Up replaced the first list instead of
    // keeping it or stacking another on top.
    EXPECT_NE(*combo().list_popup, first);
    EXPECT_EQ(top_popup().popup_id, *combo().list_popup);
    // And again after an entry was chosen.
    tap(centre_of(ItemRc(entry(1), 3)));
    open();
    EXPECT_EQ(open_popups(), 1u);
    // Row 1 was chosen above, so a centred highlight shows that the reopened list took up the new
    // index.
    EXPECT_EQ(ItemRc(popup(), ComboBoxList::HIGHLIGHT).geometry().origin.y, (174 - 72) / 2.0f);
}

TEST_F(ComboBoxTest, LeavingThePageClosesItsList) {
    open();
    show(described::Pages::Home);
    EXPECT_EQ(open_popups(), 0u);
}

TEST_F(ComboBoxTest, AVisitWithAnOpenedListLeavesNoHeapBehind) {
    // The visit closes one list by a choice and ends with another still open, so both ways of
    // releasing a list are measured.
    test_support::expect_visits_leave_no_heap_behind(*this, [this] {
        show(described::Pages::Settings);
        open();
        tap(centre_of(ItemRc(entry(2), 3)));
        open();
    });
}

TEST_F(ComboBoxTest, Frames) {
    open();
    EXPECT_GOLDEN_FRAME(frame(), "combo_box_open");
    // Choosing the last row moves the highlight from the top of the list to the bottom for the
    // second frame.
    tap(centre_of(ItemRc(entry(2), 3)));
    open();
    EXPECT_GOLDEN_FRAME(frame(), "combo_box_open_draft");
}

} // namespace
} // namespace korva
