// The home page hosted as the main window hosts it, with the panel's application logic
// installed: the action tiles and their taps, the print queue following the print simulation
// tick by tick, the queue's scrolling, and its frames.
#include "core/base/allocator.h"
#include "core/item_tree/item_rc.h"
#include "core/platform/korva_context.h"
#include "core/window/window.h"
#include "core/window/window_inner.h"
#include "demo/assets/embedded_images.h"
#include "demo/home_page.h"
#include "support/golden_image.h"
#include "support/page_host.h"
#include "support/scene_frame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using Row = NarrowPrintQueueElement;

// Calls f on the item and every item below it, depth first.
template <typename F>
void visit_items(const ItemRc& item, F&& f) {
    f(item);
    for (std::optional<ItemRc> child = item.first_child(); child; child = child->next_sibling()) {
        visit_items(*child, f);
    }
}

// A job started on the panel; the title is long enough to be elided in its card.
constexpr const char* LONG_TITLE = "Quarterly-Report-Final-Version-With-All-Appendices.pdf";

// The page in its host, on a clock of the test's own: each test starts later than the one
// before, since the animation clock never goes back. The print simulation ticks at every
// whole second after the start.
class HomePageTest : public ::testing::Test {
protected:
    HomePageTest() {
        start_ = next_start;
        next_start += 1'000'000;
        at(0);
        host = testing::make_page_host<HomePage>();
        (*host)->install_application();
        settle();
    }

    // The clock at millis after the test's start, with what is due by then run, and the tree
    // settled as the window settles it before it draws.
    void at(std::uint64_t millis) {
        platform->set_millis(start_ + millis);
        update_timers_and_animations();
        if (host) {
            settle();
        }
    }
    void settle() { window().ensure_tree_instantiated(); }
    // The next n ticks of the print simulation.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            now_ += 1000;
            at(now_);
        }
    }

    WindowInner& window() const { return adapter()->window().inner(); }
    Rc<WindowAdapter> adapter() const {
        return (*host)->globals.value()->window_adapter_impl().unwrap();
    }
    HomePage& page() const { return (*host)->shown(); }
    ItemTreeRc page_rc() const { return (*host)->shown_rc(); }
    described::PrinterState& state() const { return (*host)->state(); }

    std::uint32_t row_count() const { return page().queue_rows.range().size(); }
    ItemTreeRc row_rc(std::uint32_t row) const { return *page().queue_rows.instance_at(row); }
    Row& row(std::uint32_t index) const { return *page().queue_rows.instance_at(index)->get(); }
    std::string status_of(std::uint32_t index) const {
        return std::string(row(index).status_line.text.get().as_str());
    }
    std::string title_of(std::uint32_t index) const {
        return std::string(row(index).title_line.text.get().as_str());
    }
    // Where an item of a row lies in the page.
    LogicalRect in_page(const ItemRc& item) const {
        LogicalRect rect = item.geometry();
        for (std::optional<ItemRc> parent =
                 item.parent_item(ParentItemTraversalMode::FindAllParents);
             parent; parent = parent->parent_item(ParentItemTraversalMode::FindAllParents)) {
            rect.origin = rect.origin + parent->geometry().origin.to_vector();
        }
        return rect;
    }

    float content_y() const { return page().queue_viewport.content_y.get().get(); }
    float lowest_content_y() const {
        return page().queue_viewport.content_height.get().get() > 0
                   ? ItemRc(page_rc(), HomePage::QUEUE_VIEWPORT).geometry().size.height -
                         page().queue_viewport.content_height.get().get()
                   : 0;
    }

    bool dispatch(WindowEvent event) {
        return adapter()->window().dispatch_event_with_result(event).value();
    }
    void press(LogicalPoint p) {
        dispatch(WindowEvent{WindowEvent::PointerPressed{LogicalPosition::from_point(p)}});
    }
    void move(LogicalPoint p) {
        dispatch(WindowEvent{WindowEvent::PointerMoved{LogicalPosition::from_point(p)}});
    }
    void release(LogicalPoint p) {
        dispatch(WindowEvent{WindowEvent::PointerReleased{LogicalPosition::from_point(p)}});
    }
    // Drags from `from` by dy in steps of step pixels, one every 16 ms from millis on; returns
    // the time of the last move.
    std::uint64_t drag(LogicalPoint from, float dy, float step, std::uint64_t millis) {
        press(from);
        LogicalPoint p = from;
        for (float moved = 0; std::abs(moved) < std::abs(dy); moved += step) {
            millis += 16;
            at(millis);
            p.y += step;
            move(p);
        }
        return millis;
    }
    // Lets a flick run out, a frame at a time; returns the time it ended.
    std::uint64_t settle_flick(std::uint64_t millis) {
        const std::uint64_t from = millis;
        while (page().queue_viewport.content_y.handle().has_binding()) {
            millis += 16;
            at(millis);
            static_cast<void>(content_y());
            if (millis - from > 10'000) {
                ADD_FAILURE() << "the flick does not end";
                break;
            }
        }
        return millis;
    }

    test_support::Frame render() const {
        test_support::Frame frame(testing::PAGE_AREA_SIZE.width, testing::PAGE_AREA_SIZE.height);
        test_support::render_frame(ItemTreeRc(*host), frame);
        return frame;
    }

    static inline std::uint64_t next_start = 10'000;
    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    std::optional<testing::PageHostRc<HomePage>> host;

private:
    std::uint64_t start_ = 0;
    std::uint64_t now_ = 0;
};

TEST_F(HomePageTest, TheActionColumnStandsBesideTheQueueViewport) {
    EXPECT_EQ(ItemRc(page_rc(), HomePage::ACTION_COLUMN).geometry(),
              (LogicalRect{{4, 0}, {104, 227}}));
    EXPECT_EQ(ItemRc(page_rc(), HomePage::QUEUE_VIEWPORT).geometry(),
              (LogicalRect{{112, 0}, {316, 227}}));
    EXPECT_EQ(page().queue_viewport.content_width.get(), LogicalLength(316));
}

TEST_F(HomePageTest, TheTilesSpreadAroundTheColumnWithTheirCaptionsCentred) {
    ASSERT_EQ(page().action_buttons.range().size(), 2u);
    const std::array<const StaticTextures*, 2> pictures = {&KORVA_EMBEDDED_RESOURCE_3,
                                                           &KORVA_EMBEDDED_RESOURCE_4};
    const std::array<const char*, 2> captions = {"Copy", "Scan"};
    // The pictures are 104 × 96 and 104 × 95: 36 pixels of the column's 227 are left, a
    // quarter of them above the first and below the second, half between them.
    const std::array<float, 2> tops = {9, 9 + 96 + 18};
    const std::array<float, 2> heights = {96, 95};
    for (std::uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ItemTreeRc tile = *page().action_buttons.instance_at(i);
        const ActionButton& button = *page().action_buttons.instance_at(i)->get();
        EXPECT_EQ(button.image.source.get(), Image::from_static_textures(*pictures[i]));
        EXPECT_EQ(button.caption.text.get(), captions[i]);
        EXPECT_EQ(ItemRc(tile, ActionButton::IMAGE).geometry(),
                  (LogicalRect{{0, tops[i]}, {104, heights[i]}}));
        const LogicalRect caption = ItemRc(tile, ActionButton::CAPTION).geometry();
        EXPECT_GT(caption.size.width, 0);
        EXPECT_EQ(caption.origin, (LogicalPoint{(104 - caption.size.width) / 2, 50}));
        EXPECT_EQ(ItemRc(tile, ActionButton::TOUCH_AREA).geometry(),
                  (LogicalRect{{0, 0}, {104, heights[i]}}));
    }
}

TEST_F(HomePageTest, TappingATileOpensItsSubPage) {
    // The tiles' middles in the page: the column at (4, 45), the tiles at y 9 and 123.
    const struct {
        LogicalPoint at;
        described::SubPage opens;
    } cases[] = {
        {{56, 45 + 9 + 48}, described::SubPage::Copy},
        {{56, 45 + 123 + 48}, described::SubPage::Scan},
    };
    for (const auto& c : cases) {
        state().current_subpage.set(described::SubPage::None);
        press(c.at);
        release(c.at);
        EXPECT_EQ(state().current_subpage.get(), c.opens);
    }
}

TEST_F(HomePageTest, QueueRowsAreCardsStackedInTheList) {
    ASSERT_EQ(row_count(), 5u);
    float y = 8;
    for (std::uint32_t i = 0; i < row_count(); ++i) {
        SCOPED_TRACE(i);
        const ItemTreeRc r = row_rc(i);
        const float column = row(i).text_column_height.get().get();
        // Padding 12, the two lines 8 apart, padding 12.
        const float lines = ItemRc(r, Row::STATUS_LINE).geometry().size.height +
                            ItemRc(r, Row::TITLE_LINE).geometry().size.height;
        EXPECT_EQ(column, 12 + lines + 8 + 12);
        EXPECT_EQ(ItemRc(r, Row::ROOT).geometry(), (LogicalRect{{8, y}, {300, column + 16}}));
        EXPECT_EQ(ItemRc(r, Row::CARD).geometry(), (LogicalRect{{0, 0}, {300, column + 16}}));
        EXPECT_EQ(ItemRc(r, Row::CARD_SHADOW).geometry(),
                  (LogicalRect{{0, 2}, {300, column + 16}}));
        EXPECT_EQ(ItemRc(r, Row::CARD_FACE).geometry(), (LogicalRect{{0, 0}, {300, column + 16}}));
        EXPECT_EQ(ItemRc(r, Row::TEXT_COLUMN).geometry(), (LogicalRect{{0, 8}, {300, column}}));
        EXPECT_EQ(ItemRc(r, Row::STATUS_LINE).geometry().origin.x, 12);
        EXPECT_EQ(ItemRc(r, Row::STATUS_LINE).geometry().origin.y, 12);
        EXPECT_EQ(ItemRc(r, Row::TITLE_LINE).geometry().size.width, 276);
        y += column + 16 + 8;
    }
    // The list is as high as its rows, with its padding: more than the viewport shows.
    EXPECT_EQ(page().queue_viewport.content_height.get(), LogicalLength(y));
    EXPECT_GT(y, 227);
}

TEST_F(HomePageTest, TheStatusLineShowsTheProgressOfThePrintingJob) {
    const struct {
        const char* status;
        std::int32_t progress;
        const char* shown;
    } cases[] = {
        {"printing", 63, "63% - PRINTING"},
        {"printing", 100, "100% - PRINTING"},
        {"waiting", 0, "WAITING"},
        {"paused", 12, "Unknown job status"},
    };
    for (const auto& c : cases) {
        described::PrinterQueueItem job;
        job.status = SharedString(c.status);
        job.progress = c.progress;
        EXPECT_EQ(Row::status_text(job), c.shown);
    }
}

TEST_F(HomePageTest, TheQueueFollowsThePrintSimulationEverySecond) {
    EXPECT_EQ(status_of(0), "63% - PRINTING");
    EXPECT_EQ(title_of(0), "Korva-Demo.jpeg");
    EXPECT_EQ(status_of(1), "WAITING");
    ticks(1);
    EXPECT_EQ(status_of(0), "64% - PRINTING");
    ticks(36);
    EXPECT_EQ(status_of(0), "100% - PRINTING");
    EXPECT_EQ(row_count(), 5u);
    // A second later the job has left: the next one moves up, waiting for one more tick.
    ticks(1);
    ASSERT_EQ(row_count(), 4u);
    EXPECT_EQ(title_of(0), "Adressliste.docx");
    EXPECT_EQ(status_of(0), "WAITING");
    EXPECT_EQ(ItemRc(row_rc(0), Row::ROOT).geometry().origin.y, 8);
    ticks(1);
    EXPECT_EQ(status_of(0), "1% - PRINTING");
}

// A tick changes the first row's status text and nothing else: every item keeps its place and
// size, so only that line's area needs drawing again.
TEST_F(HomePageTest, ATickChangesOnlyTheFirstStatusLine) {
    std::vector<LogicalRect> before;
    visit_items(ItemRc::new_root(ItemTreeRc(*host)),
                [&](const ItemRc& item) { before.push_back(item.geometry()); });
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < row_count(); ++i) {
        texts.push_back(status_of(i) + "|" + title_of(i));
    }
    ticks(1);
    std::vector<LogicalRect> after;
    visit_items(ItemRc::new_root(ItemTreeRc(*host)),
                [&](const ItemRc& item) { after.push_back(item.geometry()); });
    EXPECT_EQ(after, before);
    texts[0] = "64% - PRINTING|Korva-Demo.jpeg";
    for (std::uint32_t i = 0; i < row_count(); ++i) {
        EXPECT_EQ(status_of(i) + "|" + title_of(i), texts[i]);
    }
}

TEST_F(HomePageTest, AnEmptyQueueShowsNoRowsForOneTickThenTheInitialJobs) {
    for (int i = 0; i < 4; ++i) {
        (*host)->queue().invoke_cancel_job(1);
    }
    settle();
    ASSERT_EQ(row_count(), 1u);
    ticks(38);
    EXPECT_EQ(row_count(), 0u);
    EXPECT_EQ(page().queue_viewport.content_height.get(), LogicalLength(16));
    ticks(1);
    ASSERT_EQ(row_count(), 5u);
    EXPECT_EQ(status_of(0), "63% - PRINTING");
    EXPECT_EQ(title_of(4), "210106-FinalPresentation.pdf");
}

TEST_F(HomePageTest, ALongTitleIsElidedInsideItsCard) {
    (*host)->queue().invoke_start_job(SharedString(LONG_TITLE));
    settle();
    ASSERT_EQ(row_count(), 6u);
    const Row& job = row(5);
    EXPECT_EQ(title_of(5), LONG_TITLE);
    EXPECT_EQ(job.title_line.overflow.get(), TextOverflow::Elide);
    const ItemRc title(row_rc(5), Row::TITLE_LINE);
    const LogicalSize natural = testing::measure_in_embedded_fonts(
        RenderTextRef::of(job.title_line), title, std::nullopt, TextWrap::NoWrap);
    EXPECT_GT(natural.width, title.geometry().size.width);
    // The line keeps inside the card's border, which is 2 pixels wide.
    const LogicalRect line = in_page(title);
    const LogicalRect card = in_page(ItemRc(row_rc(5), Row::CARD));
    EXPECT_GE(line.origin.x, card.origin.x + 2);
    EXPECT_LE(line.max_x(), card.max_x() - 2);
}

TEST_F(HomePageTest, TheQueueScrollsWithADragAndFlingsNeverPastItsEnds) {
    ASSERT_LT(lowest_content_y(), 0);
    // A slow drag upwards moves the content with the finger, and stops dead at release.
    const LogicalPoint on_queue{270, 200};
    std::uint64_t t = drag(on_queue, -40, -4, 0);
    EXPECT_EQ(content_y(), -40);
    t += 200;
    at(t);
    release({270, 160});
    EXPECT_FALSE(page().queue_viewport.content_y.handle().has_binding());
    EXPECT_EQ(content_y(), -40);

    // A fast flick upwards glides on after the release and stops at the list's end.
    t = drag(on_queue, -120, -30, t + 1000);
    const float at_release = content_y();
    release({270, 80});
    t = settle_flick(t);
    EXPECT_LT(content_y(), at_release);
    EXPECT_EQ(content_y(), lowest_content_y());

    // A fast flick downwards stops at the start.
    t = drag({270, 60}, 120, 30, t + 1000);
    release({270, 180});
    settle_flick(t);
    EXPECT_EQ(content_y(), 0);
}

// The page's touch area lies under everything on the page. A tap beside the queue reaches it
// at once; a press on a queue row waits in the flickable for 100 ms and then goes to the row,
// which takes nothing, so only the release falls through, and the page's area never clicks.
TEST_F(HomePageTest, ATapOnAQueueRowGoesToTheRowAfterTheDelay) {
    std::vector<std::string> journal;
    TouchArea& page_area = page().frame.touch_area;
    page_area.pointer_event.set_handler([&journal](const std::tuple<PointerEvent>& event) {
        switch (std::get<0>(event).kind) {
        case PointerEventKind::Down:
            journal.push_back("down");
            break;
        case PointerEventKind::Up:
            journal.push_back("up");
            break;
        case PointerEventKind::Cancel:
            journal.push_back("cancel");
            break;
        case PointerEventKind::Move:
            break;
        }
    });
    page_area.clicked.set_handler([&journal](const std::tuple<>&) { journal.push_back("click"); });

    const LogicalPoint on_header{300, 20};
    press(on_header);
    release(on_header);
    EXPECT_EQ(journal, (std::vector<std::string>{"down", "click", "up"}));

    journal.clear();
    const LogicalPoint on_row{270, 45 + 30};
    press(on_row);
    at(50);
    EXPECT_FALSE(page().queue_viewport.content_y.handle().has_binding());
    at(150);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(page_area.pressed.get());
    release(on_row);
    EXPECT_EQ(journal, (std::vector<std::string>{"up"}));
    EXPECT_EQ(content_y(), 0);
}

// What a frame does before it draws, when nothing changed: the loop's timers and animations
// (none due), the settle of the tree, and the walk that reads every item's geometry to find
// what changed.
TEST_F(HomePageTest, AFrameWhereNothingChangedAllocatesNothing) {
    ticks(1);
    static_cast<void>(render());
    const AllocationCounter counter;
    at(1500);
    std::uint32_t items = 0;
    float extent = 0;
    visit_items(ItemRc::new_root(ItemTreeRc(*host)), [&](const ItemRc& item) {
        ++items;
        extent += item.geometry().size.height;
    });
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(items, 1 + 9 + 2 * 3 + 5 * 7);
    EXPECT_GT(extent, 0);
}

TEST_F(HomePageTest, GoldenFrames) {
    EXPECT_GOLDEN_FRAME(render(), "home_page");
    page().queue_viewport.content_y.set(LogicalLength(lowest_content_y()));
    EXPECT_GOLDEN_FRAME(render(), "home_page_scrolled_to_the_end");
}

} // namespace
} // namespace korva
