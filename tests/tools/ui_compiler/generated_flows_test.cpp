// What the scan and copy flows' pages need of the language, generated from flows.kui and run
// against the runtime.
#include "core/item_tree/item_rc.h"
#include "core/properties/dependency_list.h"
#include "core/text/translations.h"
#include "flows.h"
#include "page_hosts.h"
#include "support/page_host.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace korva {
namespace {

struct ClampCase {
    float wide;
    LogicalRect centred;
    LogicalRect bar;
};

// max() keeps the box at 0 on a narrow width; min() stops the bar at 50.
TEST(GeneratedExtremesTest, MaxAndMinChooseTheLargerAndTheSmaller) {
    testing::use_page_area_windows();
    const generated::ClampHost host = generated::ClampHost::create().unwrap();
    const ItemTreeRc root(host.component());
    const ClampCase cases[] = {
        {100, {{0, 0}, {144, 10}}, {{0, 20}, {50, 10}}},
        {300, {{78, 0}, {144, 10}}, {{0, 20}, {50, 10}}},
        {20, {{0, 0}, {144, 10}}, {{0, 20}, {20, 10}}},
    };
    for (const ClampCase& clamp : cases) {
        SCOPED_TRACE(clamp.wide);
        host.set_wide(LogicalLength(clamp.wide));
        EXPECT_EQ(ItemRc(root, generated::ClampHostInner::CENTRED).geometry(), clamp.centred);
        EXPECT_EQ(ItemRc(root, generated::ClampHostInner::BAR).geometry(), clamp.bar);
    }
}

// The translator sees the text, the name of the component that shows it and the program's
// domain, once, when the label is built.
TEST(GeneratedTranslationTest, TextsPassThroughTheTranslationCallInTheirComponentsName) {
    testing::use_page_area_windows();
    const Translator previous =
        set_translator([](std::string_view text, std::string_view context,
                          std::string_view domain) -> std::optional<SharedString> {
            return SharedString(std::string(text) + "|" + std::string(context) + "|" +
                                std::string(domain));
        });
    const generated::TranslatedHost host = generated::TranslatedHost::create().unwrap();
    set_translator(previous);
    const generated::CopiesLabel& copies = host.component()->copies;
    EXPECT_EQ(copies.label.text.get(), SharedString("Copies|CopiesLabel|korva_printer_demo"));
    EXPECT_TRUE(detail::is_constant_head_word(copies.label.text.handle().dependencies()));
}

// A variant's fixed properties are constants of its class: no field, no binding; the texts that
// read them are set once and marked constant.
TEST(GeneratedVariantTest, EachVariantIsItsBaseWithItsPropertiesFixed) {
    static_assert(generated::ScanCard::step == 2);
    static_assert(generated::CopyCard::step == 4);
    static_assert(sizeof(generated::ScanCard) == sizeof(generated::CopyCard));
    testing::use_page_area_windows();
    const Translator previous =
        set_translator([](std::string_view, std::string_view context, std::string_view) {
            return std::optional<SharedString>(SharedString(context));
        });
    const generated::FlowCardsHost host = generated::FlowCardsHost::create().unwrap();
    set_translator(previous);
    const generated::FlowCardsHostInner& inner = *host.component();
    EXPECT_EQ(inner.scan.caption.text.get(), SharedString("Scan leads to 2"));
    EXPECT_EQ(inner.copy.caption.text.get(), SharedString("Copy leads to 4"));
    EXPECT_EQ(inner.scan.label.text.get(), SharedString("ScanCard"));
    EXPECT_EQ(inner.copy.label.text.get(), SharedString("CopyCard"));
    EXPECT_TRUE(detail::is_constant_head_word(inner.scan.caption.text.handle().dependencies()));
    const ItemTreeRc root(host.component());
    EXPECT_EQ(ItemRc(root, generated::FlowCardsHostInner::COPY).geometry().origin.y, 50);
}

// The cells lie in the content area below the frame's header, 12 from its ends and spread
// apart; the page's constraints are the frame's own.
TEST(GeneratedSlotLayoutTest, ALayoutOnAPageFramePlacesItsCellsInTheContentArea) {
    testing::use_page_area_windows();
    const generated::StackedPageHost host = generated::StackedPageHost::create().unwrap();
    generated::StackedPageHostInner& inner =
        const_cast<generated::StackedPageHostInner&>(*host.component());
    (*inner.globals)->window_adapter_impl().unwrap()->window().inner().ensure_tree_instantiated();
    ASSERT_TRUE(inner.page.instance_at(0));
    const ItemTreeRc page(*inner.page.instance_at(0));
    const auto at = [&page](std::uint32_t node) { return ItemRc(page, node).geometry(); };
    EXPECT_EQ(at(3), (LogicalRect{{0, 45}, {432, 227}}));
    EXPECT_EQ(at(6), (LogicalRect{{12, 12}, {408, 90}}));
    EXPECT_EQ(at(7), (LogicalRect{{12, 227 - 12 - 66}, {408, 66}}));
    const generated::StackedPageHostPage& shown = **inner.page.instance_at(0);
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(page.vtable()->layout_info(page.borrow(), orientation),
                  shown.frame.layout_info(orientation));
    }
}

// The instance's pictures are the switch's own, from the images of its description's file.
TEST(GeneratedInstanceImagesTest, AnInstanceShowsTheImagesOfItsComponent) {
    testing::use_page_area_windows();
    const generated::SwitchShownHost host = generated::SwitchShownHost::create().unwrap();
    generated::SwitchShownHostInner& inner =
        const_cast<generated::SwitchShownHostInner&>(*host.component());
    (*inner.globals)->window_adapter_impl().unwrap()->window().inner().ensure_tree_instantiated();
    ASSERT_TRUE(inner.shown.instance_at(0));
    const generated::SwitchShownHostShown& shown = **inner.shown.instance_at(0);
    EXPECT_EQ(shown.label.text.get(), SharedString("Shown"));
    EXPECT_EQ(shown.face.source.get().size(), (PhysicalSizeU32{48, 48}));
}

// An integer joined to a text is written with all its digits, past where a 32-bit float keeps
// every integer.
TEST(GeneratedIntegerTextTest, IntegersAreWrittenAsIntegers) {
    testing::use_page_area_windows();
    const generated::SpinBoxHost host = generated::SpinBoxHost::create().unwrap();
    for (const std::int32_t copies : {0, -3, 16777217, 2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(copies);
        host.set_copies(copies);
        EXPECT_EQ(host.component()->spin_box.value_text.text.get(),
                  SharedString(std::to_string(copies)));
    }
}

} // namespace
} // namespace korva
