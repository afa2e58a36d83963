// The settings page in a host shaped like the main window: its list of three cards, the
// switches, the translated labels, and a fresh page at every visit. The quality card's list is
// tested with the combo box.
#include "core/item_tree/item_rc.h"
#include "core/text/translations.h"
#include "demo/translation_domain.h"
#include "demo/ui/settings_page.h"
#include "support/form_page_host.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using described::PageFrame;
using described::SettingsPage;
using described::Switch;

// Every test starts with the settings page already shown by the constructor, and reaches its items
// by the node indices that SettingsPage and its parts declare.
class SettingsPageTest : public ::testing::Test, public test_support::PageHostFixture {
protected:
    SettingsPageTest() { show(described::Pages::Settings); }

    // Looks the page up anew on each call, because another show() replaces the instance. It needs
    // the settings page to be the one shown: otherwise there is no instance to dereference.
    VRc<ItemTreeVTable, SettingsPage> instance() const {
        return *page_host().settings.instance_at(0);
    }
    // The strong reference ends with the call, so the result is good only while the host keeps
    // this page; fetch it again after each show().
    SettingsPage& page() const { return *instance().get(); }
    ItemRc item(std::uint32_t node) const { return ItemRc(instance(), node); }

    // Page width, list width and card width.
    static constexpr float P = 432;
    // 0.9 * 432 gives a list 388.8 wide, and 12 of padding on either side leaves cards of 364.8.
    static constexpr float LIST = 0.9f * P;
    static constexpr float CARD = LIST - 24;
};

TEST_F(SettingsPageTest, TheCardsStandInAListOfTheirFixedHeights) {
    EXPECT_EQ(item(0).geometry(), (LogicalRect{{0, 0}, {P, 272}}));
    // The 45-pixel header takes its share of the 272, which leaves 227 for the list view.
    EXPECT_EQ(item(SettingsPage::LIST_VIEW).geometry(), (LogicalRect{{0, 0}, {P, 272 - 45}}));
    // Padding 12 at both ends, 16 between the cards.
    EXPECT_EQ(item(SettingsPage::LIST).geometry(),
              (LogicalRect{{0, 0}, {LIST, 12 + 108 + 16 + 74 + 16 + 74 + 12}}));
    EXPECT_EQ(item(SettingsPage::QUALITY).geometry(), (LogicalRect{{12, 12}, {CARD, 108}}));
    // Each card starts where the previous one ends plus the gap: 12 + 108 + 16 = 136 here, and 136
    // + 74 + 16 = 226 for the last.
    EXPECT_EQ(item(SettingsPage::TURBO).geometry(), (LogicalRect{{12, 12 + 108 + 16}, {CARD, 74}}));
    EXPECT_EQ(item(SettingsPage::ECO).geometry(),
              (LogicalRect{{12, 12 + 108 + 16 + 74 + 16}, {CARD, 74}}));
    // The list is taller than the content area: it scrolls.
    EXPECT_TRUE(page().list_view.interactive.get());
    // The content is 312 high against a view of 227.
    EXPECT_GT(page().list_view.content_height.get().get(), 272 - 45);
}

TEST_F(SettingsPageTest, TheFrameShowsTheTitleOverTheContent) {
    EXPECT_EQ(page().frame.title_text.text.get(), "Settings");
    // The expected size is measured from the text item itself, so the test holds whatever the
    // font's metrics are. The assertion after it keeps an empty measurement from passing
    // unnoticed.
    const LogicalSize title =
        test_support::measured_text(page().frame.title_text, item(PageFrame::TITLE_TEXT));
    ASSERT_GT(title.width, 0);
    EXPECT_EQ(item(PageFrame::TITLE_TEXT).geometry(),
              (LogicalRect{{12, (45 - title.height) / 2}, title}));
    EXPECT_EQ(item(PageFrame::HEADER).geometry(), (LogicalRect{{0, 0}, {P, 45}}));
    EXPECT_EQ(item(PageFrame::CONTENT).geometry(), (LogicalRect{{0, 45}, {P, 272 - 45}}));
    // The separator is the header's last row of pixels, 44, and so takes no height from the
    // content.
    EXPECT_EQ(item(PageFrame::SEPARATOR).geometry(), (LogicalRect{{0, 44}, {P, 1}}));
}

TEST_F(SettingsPageTest, TheSwitchPartsSitOnTheirCard) {
    const Switch& turbo = page().turbo;
    // The switch's parts lie in the page's item tree, with its node 1 at the index of the first
    // child; node n is therefore at first + n - 1.
    const std::uint32_t first = turbo.link.tree_index_of_first_child();
    const auto local = [&](std::uint32_t node) { return item(first + node - 1).geometry(); };
    const LogicalSize label =
        test_support::measured_text(turbo.label, turbo.link.item_rc(Switch::LABEL));
    ASSERT_GT(label.width, 0);
    EXPECT_EQ(local(Switch::LABEL), (LogicalRect{{13, (74 - label.height) / 2}, label}));
    // The 48-pixel frame keeps 13 from the right edge, and (74 - 48) / 2 = 13 centres it
    // vertically.
    EXPECT_EQ(local(Switch::FRAME), (LogicalRect{{CARD - 48 - 13, 13}, {48, 48}}));
    EXPECT_EQ(local(Switch::CLIP), LogicalRect{});
    // Twelve pixels more on each side: 48 + 2 * 12 = 72.
    EXPECT_EQ(local(Switch::TOUCH_AREA), (LogicalRect{{-12, -12}, {72, 72}}));
    // Image 9 is 48 x 48, image 10 24 x 24: both centred.
    EXPECT_EQ(local(Switch::FACE), (LogicalRect{{0, 0}, {48, 48}}));
    EXPECT_EQ(local(Switch::CHECK), (LogicalRect{{12, 12}, {24, 24}}));
}

TEST_F(SettingsPageTest, LabelsPassThroughTheTranslationCall) {
    EXPECT_EQ(page().quality.label.text.get(), "Quality");
    EXPECT_EQ(page().turbo.label.text.get(), "TURBO mode");
    EXPECT_EQ(page().eco.label.text.get(), "Eco mode");

    // A page made while a translator is installed shows its answers.
    const Translator previous =
        set_translator([](std::string_view text, std::string_view context,
                          std::string_view domain) -> std::optional<SharedString> {
            // Answers only for this component's context in the demo's own domain, so the German
            // text below also proves that the label passes both.
            if (context != "SettingsPage" || domain != TRANSLATION_DOMAIN) {
                return std::nullopt;
            }
            // No answer means the source text stays, which is why the TURBO label is unchanged
            // below.
            return text == "Eco mode" ? std::optional(SharedString("Sparmodus")) : std::nullopt;
        });
    show(described::Pages::Home);
    show(described::Pages::Settings);
    // The translator is put back before the labels are read: they keep the text they took while
    // the page was made.
    set_translator(previous);
    EXPECT_EQ(page().eco.label.text.get(), "Sparmodus");
    EXPECT_EQ(page().turbo.label.text.get(), "TURBO mode");
}

TEST_F(SettingsPageTest, TappingASwitchTogglesIt) {
    Switch& turbo = page().turbo;
    const ItemRc touch_area = turbo.link.item_rc(Switch::TOUCH_AREA);
    EXPECT_FALSE(turbo.checked.get());
    // Clipping is the inverse of the checked state, so it must flip with every tap.
    EXPECT_TRUE(turbo.clip.clip.get());
    tap(centre_of(touch_area));
    EXPECT_TRUE(turbo.checked.get());
    EXPECT_FALSE(turbo.clip.clip.get());
    // The switches hold their states independently; a tap on one leaves the other off.
    EXPECT_FALSE(page().eco.checked.get());
    tap(centre_of(touch_area));
    EXPECT_FALSE(turbo.checked.get());
    EXPECT_TRUE(turbo.clip.clip.get());
}

TEST_F(SettingsPageTest, TheSwitchReachesTwelvePixelsBeyondItsFrame) {
    Switch& turbo = page().turbo;
    const LogicalRect frame = turbo.link.item_rc(Switch::FRAME).geometry();
    // Taps are given in window coordinates, so the frame's corner is mapped there first.
    const LogicalPoint corner =
        map_to_native_window(turbo.link.item_rc(Switch::FRAME), frame.origin);
    // Eleven pixels out on both axes is still within the margin of twelve.
    tap({corner.x - 11, corner.y - 11});
    EXPECT_TRUE(turbo.checked.get());
    // Thirteen pixels left of the frame, halfway down its height, is outside. A hit would have
    // switched it off again, so staying checked proves the miss.
    tap({corner.x - 13, corner.y + 24});
    EXPECT_TRUE(turbo.checked.get());
}

TEST_F(SettingsPageTest, EveryVisitStartsAfresh) {
    page().quality.current_index.set(2);
    page().turbo.checked.set(true);
    page().eco.checked.set(true);
    EXPECT_EQ(page().quality.value_text.text.get(), "Draft");
    show(described::Pages::Ink);
    // Leaving the page drops its instance, and with it the values set above.
    EXPECT_FALSE(page_host().settings.instance_at(0));
    show(described::Pages::Settings);
    EXPECT_EQ(page().quality.value_text.text.get(), "Best");
    EXPECT_FALSE(page().turbo.checked.get());
    EXPECT_FALSE(page().eco.checked.get());
}

TEST_F(SettingsPageTest, AVisitLeavesNoHeapBehind) {
    test_support::expect_visits_leave_no_heap_behind(*this,
                                                     [this] { show(described::Pages::Settings); });
}

TEST_F(SettingsPageTest, Frames) {
    EXPECT_GOLDEN_FRAME(frame(), "settings_page");
    // Sets the property instead of tapping, so no pointer input has a part in the second frame.
    page().turbo.checked.set(true);
    EXPECT_GOLDEN_FRAME(frame(), "settings_page_turbo_on");
}

} // namespace
} // namespace korva
