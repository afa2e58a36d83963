// The first step of the scan and copy flows, both pages from one table: the copies card, the
// "Continue" button and its never-shown icon, and the step to the position page.
#include "core/text/translations.h"
#include "demo/assets/embedded_images.h"
#include "demo/ui/copies_page.h"
#include "support/form_page_host.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

struct FlowCase {
    described::SubPage page;
    const char* title;
    described::SubPage next;
    const char* golden;
};

constexpr std::array<FlowCase, 2> FLOWS = {{
    {described::SubPage::Scan, "Scan", described::SubPage::ScanPosition, "scan_page"},
    {described::SubPage::Copy, "Copy", described::SubPage::CopyPosition, "copy_page"},
}};

class CopiesPageTest : public ::testing::TestWithParam<FlowCase>,
                       public test_support::PageHostFixture {
protected:
    CopiesPageTest() { show(described::Pages::Home, GetParam().page); }

    // The page's item tree is the same for both flows: the scan page's layout serves.
    ItemTreeRc instance() const {
        return GetParam().page == described::SubPage::Scan
                   ? ItemTreeRc(*page_host().scan.instance_at(0))
                   : ItemTreeRc(*page_host().copy.instance_at(0));
    }
    template <typename Body>
    void with_page(Body body) const {
        if (GetParam().page == described::SubPage::Scan) {
            body(*(*page_host().scan.instance_at(0)).get());
        } else {
            body(*(*page_host().copy.instance_at(0)).get());
        }
    }
    ItemRc item(std::uint32_t node) const { return ItemRc(instance(), node); }

    static constexpr float INNER = 432 - 24;
    static constexpr float CONTENT = 272 - 45;
};

TEST_P(CopiesPageTest, ShowsOneCopyAndContinue) {
    with_page([](auto& page) {
        EXPECT_EQ(page.frame.title_text.text.get(), GetParam().title);
        EXPECT_EQ(page.copies.label.text.get(), "Copies");
        EXPECT_EQ(page.copies.value.get(), 1);
        EXPECT_EQ(page.copies.value_text.text.get(), "1");
        EXPECT_EQ(page.button.caption.text.get(), "Continue");
    });
}

TEST_P(CopiesPageTest, TheCardAndTheButtonSpreadOverTheContentArea) {
    // Padding 12 at both ends; the space between them is left over.
    EXPECT_EQ(item(6).geometry(), (LogicalRect{{12, 12}, {INNER, 90}}));
    EXPECT_EQ(item(7).geometry(), (LogicalRect{{12, CONTENT - 12 - 66}, {INNER, 66}}));
    // The card's text column: the label over the value, 4 apart, centred.
    float label = 0;
    float value = 0;
    with_page([&](auto& page) {
        label = test_support::measured_text(page.copies.label, item(11)).height;
        value = test_support::measured_text(page.copies.value_text, item(12)).height;
    });
    ASSERT_GT(label, 0);
    ASSERT_GT(value, 0);
    const float column = label + 4 + value;
    EXPECT_EQ(item(8).geometry(), (LogicalRect{{0, 2}, {INNER, 90}}));
    EXPECT_EQ(item(9).geometry(), (LogicalRect{{0, 0}, {INNER, 90}}));
    EXPECT_EQ(item(10).geometry(), (LogicalRect{{0, (90 - column) / 2}, {INNER, column}}));
    EXPECT_EQ(item(11).geometry(), (LogicalRect{{0, 0}, {INNER, label}}));
    EXPECT_EQ(item(12).geometry(), (LogicalRect{{0, label + 4}, {INNER, value}}));
    // The button: its picture overhangs by 3 on the left and 5 on the right; without an icon
    // the caption takes the whole width.
    EXPECT_EQ(item(13).geometry(), (LogicalRect{{-3, 0}, {INNER + 8, 66}}));
    EXPECT_EQ(item(14).geometry(), (LogicalRect{{0, 0}, {INNER, 66}}));
    EXPECT_EQ(item(16).geometry(), (LogicalRect{{0, 0}, {INNER, 66}}));
}

TEST_P(CopiesPageTest, TheButtonIconIsShownOnlyForAnIconWithASize) {
    with_page([this](auto& page) {
        EXPECT_EQ(page.button.icon_image.range(), (IndexRange{0, 0}));
        // No button of the panel sets one; a button that did would show it before the caption.
        page.button.icon.set(Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_5));
        settle();
        ASSERT_EQ(page.button.icon_image.range(), (IndexRange{0, 1}));
        const ItemTreeRc icon = *page.button.icon_image.instance_at(0);
        EXPECT_EQ((*page.button.icon_image.instance_at(0))->icon_image.source.get(),
                  Image::from_static_textures(KORVA_EMBEDDED_RESOURCE_5));
        EXPECT_EQ(ItemRc(icon, 0).geometry(), (LogicalRect{{0, (66 - 17) / 2.0f}, {17, 17}}));
        EXPECT_EQ(item(14).geometry(), (LogicalRect{{17 + 10, 0}, {INNER - 27, 66}}));
        page.button.icon.set(Image());
        settle();
        EXPECT_EQ(page.button.icon_image.range(), (IndexRange{0, 0}));
    });
}

TEST_P(CopiesPageTest, ContinueLeadsToThePositionPage) {
    tap(centre_of(item(16)));
    EXPECT_EQ(state().current_subpage.get(), GetParam().next);
    settle();
    EXPECT_FALSE(page_host().scan.instance_at(0));
    EXPECT_FALSE(page_host().copy.instance_at(0));
}

TEST_P(CopiesPageTest, TheCopiesLabelPassesThroughTheTranslationCall) {
    const Translator previous = set_translator([](std::string_view text, std::string_view context,
                                                  std::string_view) -> std::optional<SharedString> {
        if (text != "Copies") {
            return std::nullopt;
        }
        return SharedString(context);
    });
    show(described::Pages::Home);
    show(described::Pages::Home, GetParam().page);
    set_translator(previous);
    with_page([](auto& page) {
        EXPECT_EQ(page.copies.label.text.get(),
                  GetParam().page == described::SubPage::Scan ? "ScanPage" : "CopyPage");
    });
}

TEST_P(CopiesPageTest, AVisitLeavesNoHeapBehind) {
    test_support::expect_visits_leave_no_heap_behind(
        *this, [this] { show(described::Pages::Home, GetParam().page); });
}

TEST_P(CopiesPageTest, Frame) {
    EXPECT_GOLDEN_FRAME(frame(), GetParam().golden);
}

INSTANTIATE_TEST_SUITE_P(Flows, CopiesPageTest, ::testing::ValuesIn(FLOWS),
                         [](const ::testing::TestParamInfo<FlowCase>& flow) {
                             return std::string(flow.param.title);
                         });

} // namespace
} // namespace korva
