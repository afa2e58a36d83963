// The second step of the scan and copy flows, both pages from one table: the document picture
// and its blinking corner mark, "Start" queueing exactly one job, leaving without one, and the
// whole flow from the first step.
#include "demo/install.h"
#include "demo/ui/position_page.h"
#include "support/form_page_host.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// Runs the same tests over the scan and the copy position page, one table row for each. The
// fixture's constructor shows the row's page, so a test body starts with it in place, and the
// helpers pick the live instance by the same row. Tests drive the page through taps and a clock
// they advance themselves, and read the outcome from its properties, the drawn frame and the job
// queue. The simulation's handlers go in only where a test counts jobs, before the first tap.
struct FlowCase {
    described::SubPage first_step;
    described::SubPage page;
    const char* job;
    const char* golden;
};

constexpr std::array<FlowCase, 2> FLOWS = {{
    {described::SubPage::Scan, described::SubPage::ScanPosition, "Scan", "scan_position_page"},
    {described::SubPage::Copy, described::SubPage::CopyPosition, "Copy", "copy_position_page"},
}};

// The corner mark's blue, as the frame buffer holds it.
constexpr Rgb565Pixel MARK_BLUE = Rgb565Pixel::from_rgb(0, 0, 255);

class PositionPageTest : public ::testing::TestWithParam<FlowCase>,
                         public test_support::PageHostFixture {
protected:
    PositionPageTest() { show(described::Pages::Home, GetParam().page); }

    // Valid only while the row's page is shown: once the page is gone, instance_at(0) has nothing
    // to dereference.
    ItemTreeRc instance() const {
        return GetParam().page == described::SubPage::ScanPosition
                   ? ItemTreeRc(*page_host().scan_position.instance_at(0))
                   : ItemTreeRc(*page_host().copy_position.instance_at(0));
    }
    // Looks for both pages, so a wrong one left open counts as shown too.
    bool shown() const {
        return page_host().scan_position.instance_at(0) || page_host().copy_position.instance_at(0);
    }
    // The two pages are reached through different members and may differ in type, so the body is a
    // generic lambda.
    template <typename Body>
    void with_page(Body body) const {
        if (GetParam().page == described::SubPage::ScanPosition) {
            body(*(*page_host().scan_position.instance_at(0)).get());
        } else {
            body(*(*page_host().copy_position.instance_at(0)).get());
        }
    }
    bool blink() const {
        bool on = false;
        with_page([&](auto& page) { on = page.blink.get(); });
        return on;
    }
    ItemRc item(std::uint32_t node) const { return ItemRc(instance(), node); }
    // The corner of the mark: the guide container's top-left pixel in the window.
    bool mark_drawn() const {
        // The item's origin is relative to its parent, so it is mapped to the window before it can
        // index the frame's pixels.
        const LogicalPoint corner = map_to_native_window(item(11), item(11).geometry().origin);
        return frame().at(static_cast<std::uint32_t>(corner.x),
                          static_cast<std::uint32_t>(corner.y)) == MARK_BLUE;
    }
    std::uint32_t jobs() const { return queue().jobs.get().row_count(); }

    // The print simulation's handlers on the host's globals, as the application installs them.
    void install_simulation() { install(PrinterGlobals{queue(), state(), quit}); }

    Callback<> quit;
    // The width inside 12 pixels of padding on each side: 408.
    static constexpr float INNER = 432 - 24;
    // The height below the 45-pixel header: 227.
    static constexpr float CONTENT = 272 - 45;
};

TEST_P(PositionPageTest, AsksToPlaceTheDocument) {
    with_page([](auto& page) {
        EXPECT_EQ(page.frame.title_text.text.get(), "Place document correctly");
        EXPECT_EQ(page.button.caption.text.get(), "Start");
        EXPECT_TRUE(page.blink.get());
        EXPECT_TRUE(page.blink_timer.running.get());
        EXPECT_EQ(page.blink_timer.interval.get(), 600);
        EXPECT_TRUE(page.guide_clip.is_visibility_clip.get());
    });
}

TEST_P(PositionPageTest, TheDocumentOverhangsItsPictureBoxUnclipped) {
    EXPECT_EQ(item(6).geometry(), (LogicalRect{{12, 12}, {INNER, 96}}));
    // 227 - 12 - 66 puts this box at row 149; it ends at 215, 12 rows above the content's end.
    EXPECT_EQ(item(7).geometry(), (LogicalRect{{12, CONTENT - 12 - 66}, {INNER, 66}}));
    // (408 - 144) / 2 leaves 132 pixels on either side of the picture box.
    EXPECT_EQ(item(8).geometry(), (LogicalRect{{(INNER - 144) / 2, 0}, {144, 96}}));
    // Image 12 is 168 x 120: 12 pixels beyond the box on each side and 24 below.
    EXPECT_EQ(item(9).geometry(), (LogicalRect{{-12, 0}, {168, 120}}));
    EXPECT_EQ(item(10).geometry(), LogicalRect{});
    EXPECT_EQ(item(11).geometry(), (LogicalRect{{8, 10}, {144, 96}}));
    // Two bars from the same corner, 14 x 3 and 3 x 14, make the L of the mark.
    EXPECT_EQ(item(12).geometry(), (LogicalRect{{0, 0}, {14, 3}}));
    EXPECT_EQ(item(13).geometry(), (LogicalRect{{0, 0}, {3, 14}}));
}

TEST_P(PositionPageTest, TheCornerMarkBlinksEvery600Milliseconds) {
    advance(0);
    EXPECT_TRUE(blink());
    EXPECT_TRUE(mark_drawn());
    EXPECT_GOLDEN_FRAME(frame(), GetParam().golden);
    // 599 and then 1 pin the change to the 600th millisecond: an interval shorter by one would
    // already fail here.
    advance(599);
    EXPECT_TRUE(blink());
    advance(1);
    EXPECT_FALSE(blink());
    EXPECT_FALSE(mark_drawn());
    EXPECT_GOLDEN_FRAME(frame(), std::string(GetParam().golden) + "_mark_hidden");
    advance(600);
    EXPECT_TRUE(blink());
    EXPECT_TRUE(mark_drawn());
}

TEST_P(PositionPageTest, EveryVisitStartsWithTheMarkShown) {
    advance(0);
    // Leaves the page with the mark hidden: only then does a shown mark on the next visit prove a
    // new start and not a kept state.
    advance(600);
    EXPECT_FALSE(blink());
    show(described::Pages::Home);
    // The timer went with the page: time passes without it.
    advance(600);
    show(described::Pages::Home, GetParam().page);
    EXPECT_TRUE(blink());
    advance(0);
    advance(600);
    EXPECT_FALSE(blink());
}

TEST_P(PositionPageTest, StartQueuesOneJobAndShowsTheHomePage) {
    install_simulation();
    const std::uint32_t before = jobs();
    tap(centre_of(item(17)));
    // The state is back at None before settle(); that the page itself is gone is checked only
    // after it.
    EXPECT_EQ(state().current_subpage.get(), described::SubPage::None);
    settle();
    EXPECT_FALSE(shown());
    ASSERT_EQ(jobs(), before + 1);
    // Rows count from 0, so the old row count is the index of the appended job: with 4 jobs
    // before, row 4.
    const described::PrinterQueueItem job = *queue().jobs.get().row_data(before);
    EXPECT_EQ(job.title, GetParam().job);
    EXPECT_EQ(job.status, "waiting");
    EXPECT_EQ(job.size, "100kB");
    EXPECT_EQ(job.page_count, 1);
    EXPECT_EQ(job.progress, 0);
}

TEST_P(PositionPageTest, LeavingThroughTheSideBarQueuesNoJob) {
    install_simulation();
    const std::uint32_t before = jobs();
    tap({20, 100});
    EXPECT_EQ(page_host().side_bar_clicks, 1);
    settle();
    EXPECT_FALSE(shown());
    EXPECT_EQ(jobs(), before);
}

TEST_P(PositionPageTest, TheWholeFlowQueuesExactlyOneJob) {
    install_simulation();
    const std::uint32_t before = jobs();
    // "Continue" on the first step, then "Start" on this one: both buttons fill the same area.
    const LogicalPoint button = centre_of(item(17));
    // The button's point is taken above, while the position page is still shown: item() looks that
    // page up, and it is gone once the first step replaces it.
    show(described::Pages::Home, GetParam().first_step);
    tap(button);
    ASSERT_EQ(state().current_subpage.get(), GetParam().page);
    // The second step has to be in place before the same point is tapped again.
    settle();
    tap(button);
    settle();
    EXPECT_EQ(state().current_subpage.get(), described::SubPage::None);
    // One job after two taps: the first step's button added none.
    ASSERT_EQ(jobs(), before + 1);
    EXPECT_EQ(queue().jobs.get().row_data(before)->title, GetParam().job);
}

TEST_P(PositionPageTest, AVisitLeavesNoHeapBehind) {
    test_support::expect_visits_leave_no_heap_behind(*this, [this] {
        show(described::Pages::Home, GetParam().page);
        advance(0);
        // Takes each visit through one blink, so the timer's work is part of what is measured.
        advance(600);
    });
}

INSTANTIATE_TEST_SUITE_P(Flows, PositionPageTest, ::testing::ValuesIn(FLOWS),
                         [](const ::testing::TestParamInfo<FlowCase>& flow) {
                             // Ends the test names in Scan or Copy; gtest needs these names unique
                             // and without spaces.
                             return std::string(flow.param.job);
                         });

} // namespace
} // namespace korva
