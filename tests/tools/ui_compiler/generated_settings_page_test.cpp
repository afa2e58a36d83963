// The settings page as the UI compiler generates it from demo/ui/settings_page.kui, shown
// flattened in a described page area (settings_hosts.kui) and held by a page area written in
// C++, as the page switcher holds it, each beside the hand-written page in the hand-written
// page host: the same node arrays, item types, class sizes, geometry, values and pixels.
#include "core/text/translations.h"
#include "demo/settings_page.h"
#include "demo/translation_domain.h"
#include "globals.h"
#include "page_comparison.h"
#include "settings_hosts.h"
#include "settings_page.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace korva {
namespace {

using test_support::expect_same_tree;
using test_support::is_constant;

// Flattened into the described page area.
struct Flattened {
    using Page = generated::SettingsPageHostPage;
    using GeneratedHost = generated::SettingsPageHost;
    using GeneratedInner = generated::SettingsPageHostInner;
};
// Held by a page area written in C++.
struct HeldInCpp {
    using Page = generated::SettingsPage;
    using GeneratedHost = test_support::GeneratedPageHostHandle<Page, generated::SharedGlobals>;
    using GeneratedInner = test_support::GeneratedPageHost<Page, generated::SharedGlobals>;
};

// Hosting names the generated handle and the component inside it, and the comparison base builds
// its generated host from them. That base depends on the template parameter, so the tests reach
// its members through `this->`; a bare name would not be looked up there.
template <typename Hosting>
class GeneratedSettingsPageTest
    : public test_support::PageComparison<typename Hosting::GeneratedHost,
                                          typename Hosting::GeneratedInner, SettingsPage> {};

using Hostings = ::testing::Types<Flattened, HeldInCpp>;
// Each of the five typed tests runs once for Flattened and once for HeldInCpp, ten runs in all.
TYPED_TEST_SUITE(GeneratedSettingsPageTest, Hostings);

TYPED_TEST(GeneratedSettingsPageTest, TheNodeArraysItemTypesAndSizesAreTheHandWrittenOnes) {
    using Page = typename TypeParam::Page;
    expect_same_tree<Page, SettingsPage>();
    // The node arrays do not show a class's other fields, while a field added on one side usually
    // changes its size. Padding can hide a small one, so equal sizes alone prove little.
    EXPECT_EQ(sizeof(Page), sizeof(SettingsPage));
    EXPECT_EQ(sizeof(generated::Switch), sizeof(Switch));
    EXPECT_EQ(sizeof(generated::ComboBox), sizeof(ComboBox));
}

TYPED_TEST(GeneratedSettingsPageTest, EveryItemHasTheHandWrittenGeometry) {
    this->expect_same_geometry();
    // Fixed numbers, because two pages that are wrong alike would still compare equal. The card's
    // top is 12 + 108 + 16 + 74 + 16 = 226 and its width 0.9 * 432 - 24 = 364.8.
    EXPECT_EQ(ItemRc(this->made_page(), SettingsPage::ECO).geometry(),
              (LogicalRect{{12, 12 + 108 + 16 + 74 + 16}, {0.9f * 432 - 24, 74}}));
    // The list, scrolled: its cards move with it.
    this->made().list_view.content_y.set(LogicalLength(-40));
    this->written().list_view.content_y.set(LogicalLength(-40));
    this->expect_same_geometry();
    // Read back as an absolute value: had neither list moved, the two pages would still have
    // agreed.
    EXPECT_EQ(ItemRc(this->made_page(), SettingsPage::LIST).geometry().origin.y, -40);
}

TYPED_TEST(GeneratedSettingsPageTest, ValuesAndConstantsAreTheHandWrittenOnes) {
    const auto& page = this->made();
    const SettingsPage& hand = this->written();
    EXPECT_EQ(page.frame.title_text.text.get(), hand.frame.title.text.get());
    EXPECT_EQ(page.quality.label.text.get(), hand.quality.label.text.get());
    EXPECT_EQ(page.quality.value_text.text.get(), hand.quality.value_text.text.get());
    EXPECT_EQ(page.turbo.label.text.get(), hand.turbo.label.text.get());
    EXPECT_EQ(page.eco.label.text.get(), hand.eco.label.text.get());
    EXPECT_EQ(page.list_view.content_width.get(), hand.list_view.content_width.get());
    EXPECT_EQ(page.list_view.content_height.get(), hand.list_view.content_height.get());
    EXPECT_TRUE(page.list_view.interactive.get());
    EXPECT_TRUE(page.list_view.mouse_drag_pan_enabled.get());
    const struct {
        const PropertyHandle& made;
        const PropertyHandle& written;
    } pairs[] = {
        {page.list_view.interactive.handle(), hand.list_view.interactive.handle()},
        {page.list_view.mouse_drag_pan_enabled.handle(),
         hand.list_view.mouse_drag_pan_enabled.handle()},
        {page.list_view.content_height.handle(), hand.list_view.content_height.handle()},
        {page.quality.label.text.handle(), hand.quality.label.text.handle()},
        {page.quality.model.handle(), hand.quality.model.handle()},
        {page.turbo.label.text.handle(), hand.turbo.label.text.handle()},
        {page.eco.label.text.handle(), hand.eco.label.text.handle()},
        {page.eco.checked.handle(), hand.eco.checked.handle()},
    };
    // Only agreement is asked for: a property that is constant on one page and live on the other
    // fails here even when both hold the same value.
    for (const auto& pair : pairs) {
        EXPECT_EQ(is_constant(pair.made), is_constant(pair.written));
    }
}

TYPED_TEST(GeneratedSettingsPageTest, LayoutConstraintsAreTheHandWrittenOnes) {
    const ItemTreeRc made_rc = this->made_page();
    const ItemTreeRc written_rc = this->written_page();
    // The vtable call answers for one orientation at a time, so both are asked.
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made_rc.vtable()->layout_info(made_rc.borrow(), orientation),
                  written_rc.vtable()->layout_info(written_rc.borrow(), orientation));
    }
}

TYPED_TEST(GeneratedSettingsPageTest, TheFramesAreTheHandWrittenPixels) {
    this->expect_same_pixels();
    // The second round draws a state set after the first. Both pages take the same two changes,
    // since the frames are compared with each other and not with those of the first round.
    this->made().turbo.checked.set(true);
    this->written().turbo.checked.set(true);
    this->made().quality.current_index.set(2);
    this->written().quality.current_index.set(2);
    this->expect_same_pixels();
}

// The labels are looked up under the page's name in the panel's domain when the page is made.
TEST(GeneratedSettingsPageTranslationTest, LabelsPassThroughTheTranslationCall) {
    testing::use_page_area_windows();
    // set_translator() hands back the translator it replaces, kept here to be restored below. The
    // new one has to be in place before the host is created.
    const Translator previous =
        set_translator([](std::string_view text, std::string_view context,
                          std::string_view domain) -> std::optional<SharedString> {
            // A lookup under another context or domain finds nothing, so the German label can
            // appear only if the page passes exactly these two.
            if (context != "SettingsPage" || domain != TRANSLATION_DOMAIN) {
                return std::nullopt;
            }
            return text == "Eco mode" ? std::optional(SharedString("Sparmodus")) : std::nullopt;
        });
    const generated::SettingsPageHost host = generated::SettingsPageHost::create().unwrap();
    auto& inner = const_cast<generated::SettingsPageHostInner&>(*host.component());
    (*inner.globals)->window_adapter_impl().unwrap()->window().inner().ensure_tree_instantiated();
    // Restored only once the tree is instantiated, and before the checks: the label still reads
    // `Sparmodus` afterwards, because its text was looked up already.
    set_translator(previous);
    const generated::SettingsPageHostPage& page = **inner.page.instance_at(0);
    EXPECT_EQ(page.eco.label.text.get(), SharedString("Sparmodus"));
    // The translator returned nothing for these two texts, so the source text stands.
    EXPECT_EQ(page.turbo.label.text.get(), SharedString("TURBO mode"));
    EXPECT_EQ(page.frame.title_text.text.get(), SharedString("Settings"));
}

} // namespace
} // namespace korva
