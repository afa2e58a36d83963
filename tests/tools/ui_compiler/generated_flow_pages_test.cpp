// The scan and copy flows' pages as the UI compiler generates them from demo/ui/copies_page.kui
// and position_page.kui, hosted as the main window hosts pages (flow_page_hosts.kui), beside
// the hand-written pages in the hand-written page host: the same node arrays and item types,
// geometry, property values, layout constraints, class sizes, pixels and behaviour.
#include "copies_page.h"
#include "core/platform/korva_context.h"
#include "demo/ui/copies_page.h"
#include "demo/ui/position_page.h"
#include "flow_page_hosts.h"
#include "globals.h"
#include "page_comparison.h"
#include "position_page.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace korva {
namespace {

using test_support::expect_same_tree;
using test_support::is_constant;
using test_support::PageComparison;

// Bundles the four classes of one flow into a single type, because a typed test suite hands each
// test exactly one type parameter. FlowPageTest takes them apart again.
template <typename Host, typename Inner, typename Page, typename Written>
struct Flow {
    using GeneratedHost = Host;
    using GeneratedInner = Inner;
    using MadePage = Page;
    using HandWrittenPage = Written;
};

// The base class receives the generated host, its inner component and the hand-written page, which
// is what it needs to show the two side by side. The generated page's class is not passed on; it
// is kept here as Made for the checks that work on types alone, such as sizeof. As the base
// depends on F, tests reach its members through this->, or the names would not be looked up there.
template <typename F>
class FlowPageTest : public PageComparison<typename F::GeneratedHost, typename F::GeneratedInner,
                                           typename F::HandWrittenPage> {
protected:
    using Made = typename F::MadePage;
    using Written = typename F::HandWrittenPage;

    // One pass of the event loop, millis after the previous one.
    void advance(std::uint64_t millis) const {
        // set_millis takes an absolute time, so the step is added to the current one: two calls of
        // advance(600) end 1200 ms after the start. The clock has to move before the timers are
        // updated, or a timer due at the new time would not fire in this pass.
        test_support::TestPlatformState& platform = *test_support::installed_test_platform();
        platform.set_millis(platform.now.as_millis() + millis);
        update_timers_and_animations();
        this->settle();
    }
    // Compares whether both properties of a pair are constant, not that they are: a pair passes
    // when neither is. Taking handles rather than properties lets texts, brushes and booleans
    // stand in one list. The handles are passed as pointers and must outlive the call.
    void expect_same_constant_marks(
        std::initializer_list<std::pair<const PropertyHandle*, const PropertyHandle*>> pairs)
        const {
        for (const auto& [made, written] : pairs) {
            EXPECT_EQ(is_constant(*made), is_constant(*written));
        }
    }
};

using CopiesFlows = ::testing::Types<Flow<generated::ScanPageHost, generated::ScanPageHostInner,
                                          generated::ScanPageHostPage, described::ScanPage>,
                                     Flow<generated::CopyPageHost, generated::CopyPageHostInner,
                                          generated::CopyPageHostPage, described::CopyPage>>;
using PositionFlows =
    ::testing::Types<Flow<generated::ScanPositionPageHost, generated::ScanPositionPageHostInner,
                          generated::ScanPositionPageHostPage, described::ScanPositionPage>,
                     Flow<generated::CopyPositionPageHost, generated::CopyPositionPageHostInner,
                          generated::CopyPositionPageHostPage, described::CopyPositionPage>>;

// Both aliases name the same fixture. The suite macros go by the name they are given, so two names
// allow two lists of flows, and a test written for the copies pages is not instantiated for the
// position pages, which have other members.
template <typename F>
using CopiesPageTest = FlowPageTest<F>;
template <typename F>
using PositionPageTest = FlowPageTest<F>;
// Every test of a suite runs once for each flow in its list, here scan and then copy.
TYPED_TEST_SUITE(CopiesPageTest, CopiesFlows);
TYPED_TEST_SUITE(PositionPageTest, PositionFlows);

// The sizes must be equal, not merely close, so a property the generator stores needlessly shows
// up here unless padding absorbs it.
TYPED_TEST(CopiesPageTest, TheClassHasTheHandWrittenSize) {
    EXPECT_EQ(sizeof(typename TestFixture::Made), sizeof(typename TestFixture::Written));
}

// Both pages are given as types only; the comparison takes no instance from the fixture.
TYPED_TEST(CopiesPageTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<typename TestFixture::Made, typename TestFixture::Written>();
}

TYPED_TEST(CopiesPageTest, EveryItemHasTheHandWrittenGeometry) {
    this->expect_same_geometry();
}

// Values are compared for every property below, but constant marks only for those in the list: the
// number shown by copies.value_text is compared by value alone.
TYPED_TEST(CopiesPageTest, ValuesAndConstantsAreTheHandWrittenOnes) {
    const auto& made = this->made();
    const auto& written = this->written();
    EXPECT_EQ(made.frame.title_text.text.get(), written.frame.title_text.text.get());
    EXPECT_EQ(made.copies.label.text.get(), written.copies.label.text.get());
    EXPECT_EQ(made.copies.value_text.text.get(), written.copies.value_text.text.get());
    EXPECT_EQ(made.button.text.get(), written.button.text.get());
    this->expect_same_constant_marks({
        {&made.frame.title_text.text.handle(), &written.frame.title_text.text.handle()},
        {&made.copies.label.text.handle(), &written.copies.label.text.handle()},
        {&made.button.text.handle(), &written.button.text.handle()},
    });
}

// The constraints are asked for through the item tree's vtable, so the generated vtable entry is
// tested along with the computation. The two local references keep the pages alive while borrowed
// pointers to them are in use.
TYPED_TEST(CopiesPageTest, LayoutConstraintsAreTheHandWrittenOnes) {
    const ItemTreeRc made_rc = this->made_page();
    const ItemTreeRc written_rc = this->written_page();
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made_rc.vtable()->layout_info(made_rc.borrow(), orientation),
                  written_rc.vtable()->layout_info(written_rc.borrow(), orientation));
    }
}

TYPED_TEST(CopiesPageTest, TheFramesAreTheHandWrittenPixels) {
    this->expect_same_pixels();
}

// "Continue" moves the flow to its position page, in the generated globals as in the
// hand-written ones.
TYPED_TEST(CopiesPageTest, ContinueLeadsToThePositionPage) {
    // Calls the click handler directly, without a pointer event. The handler takes no arguments,
    // hence the empty tuple.
    this->made().button.clicked.call(std::tuple<>());
    this->written().button.clicked.call(std::tuple<>());
    // Each side keeps its state in globals of its own, so both buttons have to be clicked and both
    // states read.
    const described::SubPage written = (*this->hand_written)->state().current_subpage.get();
    const generated::SubPage made =
        (*this->host_inner().globals)->printer_state->current_subpage.get();
    // Without this check the test would also pass if neither click had any effect, since two
    // unchanged states are equal as well.
    EXPECT_TRUE(written == described::SubPage::ScanPosition ||
                written == described::SubPage::CopyPosition);
    // The two enumerations are distinct types, so they are compared by number, which relies on
    // both numbering their values alike.
    EXPECT_EQ(static_cast<int>(made), static_cast<int>(written));
}

TYPED_TEST(PositionPageTest, TheClassHasTheHandWrittenSize) {
    EXPECT_EQ(sizeof(typename TestFixture::Made), sizeof(typename TestFixture::Written));
}

TYPED_TEST(PositionPageTest, TheNodeArraysAndItemTypesAreTheHandWrittenOnes) {
    expect_same_tree<typename TestFixture::Made, typename TestFixture::Written>();
}

// Node 9 is a fixed index into the page's node array, so a node added before the document shifts
// it. The expected x follows from centring: a picture 168 wide on a box 144 wide starts at (144 -
// 168) / 2 = -12.
TYPED_TEST(PositionPageTest, EveryItemHasTheHandWrittenGeometry) {
    this->expect_same_geometry();
    // The document at its natural size, centred on the picture box it overhangs.
    EXPECT_EQ(ItemRc(this->made_page(), 9).geometry(), (LogicalRect{{-12, 0}, {168, 120}}));
}

// Besides the texts, this covers what the blinking mark is made of: the guides' colours, the clip
// that hides them and the timer's interval and running state. The timer and the vertical guide are
// compared by value only, not by constant mark.
TYPED_TEST(PositionPageTest, ValuesAndConstantsAreTheHandWrittenOnes) {
    const auto& made = this->made();
    const auto& written = this->written();
    EXPECT_EQ(made.frame.title_text.text.get(), written.frame.title_text.text.get());
    EXPECT_EQ(made.button.text.get(), written.button.text.get());
    EXPECT_EQ(made.guide_horizontal.background.get(), written.guide_horizontal.background.get());
    EXPECT_EQ(made.guide_vertical.background.get(), written.guide_vertical.background.get());
    EXPECT_EQ(made.guide_clip.is_visibility_clip.get(),
              written.guide_clip.is_visibility_clip.get());
    EXPECT_EQ(made.guide_clip.clip.get(), written.guide_clip.clip.get());
    EXPECT_EQ(made.blink_timer.interval.get(), written.blink_timer.interval.get());
    EXPECT_EQ(made.blink_timer.running.get(), written.blink_timer.running.get());
    this->expect_same_constant_marks({
        {&made.frame.title_text.text.handle(), &written.frame.title_text.text.handle()},
        {&made.button.text.handle(), &written.button.text.handle()},
        {&made.document.source.handle(), &written.document.source.handle()},
        {&made.guide_clip.is_visibility_clip.handle(),
         &written.guide_clip.is_visibility_clip.handle()},
        {&made.guide_horizontal.background.handle(), &written.guide_horizontal.background.handle()},
        {&made.guide_clip.clip.handle(), &written.guide_clip.clip.handle()},
    });
}

TYPED_TEST(PositionPageTest, LayoutConstraintsAreTheHandWrittenOnes) {
    const ItemTreeRc made_rc = this->made_page();
    const ItemTreeRc written_rc = this->written_page();
    for (Orientation orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        EXPECT_EQ(made_rc.vtable()->layout_info(made_rc.borrow(), orientation),
                  written_rc.vtable()->layout_info(written_rc.borrow(), orientation));
    }
}

// Shown, hidden after 600 ms and shown again after 1.2 s, in both, pixel for pixel.
TYPED_TEST(PositionPageTest, TheMarkBlinksAsTheHandWrittenOne) {
    // Compares the first frame before any time has passed, while the mark is still shown.
    this->expect_same_pixels();
    // The clip is the inverse of visibility: after the first 600 ms shown is false and clip must
    // be true, after the second shown is true and clip must be false. Checking the property on
    // both sides as well as the pixels rules out two pages that agree because neither blinks.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        this->advance(600);
        EXPECT_EQ(this->made().guide_clip.clip.get(), !shown);
        EXPECT_EQ(this->written().guide_clip.clip.get(), !shown);
        this->expect_same_pixels();
    }
}

// "Start" returns to the main pages and queues one job titled after the flow.
TYPED_TEST(PositionPageTest, StartQueuesOneJobTitledAfterTheFlow) {
    // The handlers below hold these vectors by reference, so no job may be started once the test
    // body has returned.
    std::vector<std::string> made_jobs;
    std::vector<std::string> written_jobs;
    generated::PrinterState& made_state = *(*this->host_inner().globals)->printer_state;
    // Both sides are put on a subpage first, so the None read at the end has to come from the
    // click. The copy flow starts from ScanPosition too; all that matters is that it is not None.
    made_state.current_subpage.set(generated::SubPage::ScanPosition);
    (*this->host_inner().globals)->printer_queue->on_start_job([&](const SharedString& title) {
        made_jobs.emplace_back(title.as_str());
    });
    (*this->hand_written)->state().current_subpage.set(described::SubPage::ScanPosition);
    (*this->hand_written)->queue().on_start_job([&](const SharedString& title) {
        written_jobs.emplace_back(title.as_str());
    });
    this->made().button.clicked.call(std::tuple<>());
    this->written().button.clicked.call(std::tuple<>());
    // Fixes the count at one before the lists are compared, as two empty lists would be equal too.
    // The hand-written title then serves as the expected one.
    ASSERT_EQ(written_jobs.size(), 1u);
    EXPECT_EQ(made_jobs, written_jobs);
    EXPECT_EQ(made_state.current_subpage.get(), generated::SubPage::None);
    EXPECT_EQ((*this->hand_written)->state().current_subpage.get(), described::SubPage::None);
}

} // namespace
} // namespace korva
