/*
 * Installs the demo on a main window and drives the clock by hand to check what installation sets
 * up: ink levels, a job model, handlers and the one-second print simulation. The fixture runs the
 * installation in its constructor, so a test begins with the simulation started and no tick past.
 * Time then moves through advance_by, which lets a test count ticks exactly. Expected rows come
 * from a separate queue object that the simulation never changes. The lifetime test builds its
 * window in a scope of its own, because it has to outlive that window.
 */
#include "core/models/vec_model.h"
#include "core/platform/korva_context.h"
#include "core/properties/callback.h"
#include "demo/install.h"
#include "demo/printer_queue_data.h"
#include "support/main_window_scene.h"
#include "support/test_platform.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <vector>

namespace korva {
namespace {

// The jobs a print queue starts with.
std::vector<described::PrinterQueueItem> initial_jobs() {
    // Reads the defaults of a queue made on the spot, so ticks and cancellations in the window's
    // queue leave them as they were.
    return described::PrinterQueue().jobs.get().iter().collect();
}

// Counts the timers of the whole context, not of one window, so callers compare two counts.
std::size_t active_timer_count() {
    return global_context()->timers()->borrow()->active_timers.size();
}

// The globals of one main window after installation, on the test platform's clock, which the
// test moves on one second per tick as the event loop would see it.
class InstallTest : public ::testing::Test, protected testing::MainWindowScene {
protected:
    // The scene base has built the window, and the references below are bound, before this body
    // runs.
    InstallTest() { install(main_window); }

    // The clock must be set before the pass, since the pass decides by it which timers are due.
    void advance_by(std::uint64_t millis) {
        now += millis;
        platform->set_millis(now);
        update_timers_and_animations();
    }
    void tick() { advance_by(1000); }

    std::vector<described::PrinterQueueItem> jobs() const {
        return queue.jobs.get().iter().collect();
    }
    // Needs a queue with at least one row.
    described::PrinterQueueItem first_job() const { return *queue.jobs.get().row_data(0); }

    // Continues from the platform's present time, so the first advance cannot turn the clock back.
    std::uint64_t now = platform->now.as_millis();
    described::PrinterQueue& queue = *main_window.global<described::PrinterQueue>();
    described::PrinterState& state = *main_window.global<described::PrinterState>();
};

TEST_F(InstallTest, SetsItsOwnInkLevels) {
    // No binding is left: the levels are a value that was set, not one computed on reading.
    EXPECT_FALSE(state.ink_levels.handle().has_binding());
    EXPECT_EQ(state.ink_levels.get().iter().collect(), (std::vector<described::InkLevel>{
                                                           {Color::from_rgb_u8(0, 255, 255), 0.4f},
                                                           {Color::from_rgb_u8(255, 0, 255), 0.2f},
                                                           {Color::from_rgb_u8(255, 255, 0), 0.5f},
                                                           {Color::from_rgb_u8(0, 0, 0), 0.8f},
                                                       }));
}

TEST_F(InstallTest, MovesTheInitialJobsIntoAModelOfItsOwn) {
    EXPECT_FALSE(queue.jobs.handle().has_binding());
    EXPECT_NE(queue.jobs.get().as_any().downcast<VecModel<described::PrinterQueueItem>>(), nullptr);
    EXPECT_EQ(jobs(), initial_jobs());
    EXPECT_TRUE(queue.start_job.has_handler());
    EXPECT_TRUE(queue.cancel_job.has_handler());
    EXPECT_TRUE(inner().quit.has_handler());
}

TEST_F(InstallTest, TicksOncePerSecond) {
    // One millisecond short of the period nothing moves; the second half shows that the next
    // period is counted from the first tick.
    advance_by(999);
    EXPECT_EQ(first_job().progress, 63);
    advance_by(1);
    EXPECT_EQ(first_job().progress, 64);
    advance_by(999);
    EXPECT_EQ(first_job().progress, 64);
    advance_by(1);
    EXPECT_EQ(first_job().progress, 65);
}

TEST_F(InstallTest, FirstJobRunsUpToOneHundredAndLeavesOnTheThirtyEighthTick) {
    const described::PrinterQueueItem initial = first_job();
    int ticks = 0;
    // From 63 the progress passes 64 to 100, which takes 37 ticks.
    for (std::int32_t expected = initial.progress + 1; expected <= 100; ++expected) {
        tick();
        ++ticks;
        ASSERT_EQ(first_job().title, initial.title);
        ASSERT_EQ(first_job().progress, expected);
        ASSERT_EQ(first_job().status, "printing");
    }
    // A job at 100 still stands in the queue; the 38th tick removes it but does not yet start the
    // next.
    tick();
    ++ticks;
    EXPECT_EQ(ticks, 38);
    EXPECT_EQ(jobs().size(), 4u);
    EXPECT_EQ(first_job(), initial_jobs()[1]) << "still waiting at 0 %";
    tick();
    EXPECT_EQ(first_job().status, "printing");
    EXPECT_EQ(first_job().progress, 1);
}

TEST_F(InstallTest, EmptyQueueLastsOneTickAndIsRefilledWithTheInitialJobs) {
    // The first job needs the ticks from its progress to 101; each other job from 0 to 101.
    const std::vector<described::PrinterQueueItem> initial = initial_jobs();
    int expected_ticks = 0;
    for (const described::PrinterQueueItem& job : initial) {
        // A job at 63 needs 101 - 63 = 38 ticks and a job at 0 needs 101, the last of them for its
        // removal: 38 + 4 × 101 = 442 for the five jobs.
        expected_ticks += 101 - job.progress;
    }
    int ticks = 0;
    // The bound stops the loop one tick past the expected count, so a queue that never empties
    // fails the comparison below instead of hanging.
    while (!jobs().empty() && ticks <= expected_ticks) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, expected_ticks);
    // The tick that finds the queue empty only refills it; printing goes on with the tick after.
    tick();
    EXPECT_EQ(jobs(), initial);
    tick();
    EXPECT_EQ(first_job().progress, initial[0].progress + 1);
}

TEST_F(InstallTest, CancellingThePrintingJobStartsTheNextOnTheNextTick) {
    tick();
    tick();
    // The row goes at once, without a tick, while the next job stays waiting until one comes.
    queue.invoke_cancel_job(0);
    EXPECT_EQ(first_job(), initial_jobs()[1]);
    tick();
    EXPECT_EQ(first_job().title, "Adressliste.docx");
    EXPECT_EQ(first_job().status, "printing");
    EXPECT_EQ(first_job().progress, 1);
}

TEST_F(InstallTest, StartJobAppendsAWaitingJobOfOnePage) {
    queue.invoke_start_job(SharedString("Scan 1"));
    // An empty title is accepted and still adds a row.
    queue.invoke_start_job(SharedString());
    const std::vector<described::PrinterQueueItem> rows = jobs();
    ASSERT_EQ(rows.size(), 7u);
    const described::PrinterQueueItem& started = rows[5];
    EXPECT_EQ(started.title, "Scan 1");
    EXPECT_EQ(started.owner, PANEL_JOB_OWNER);
    EXPECT_EQ(started.size, "100kB");
    EXPECT_EQ(started.status, "waiting");
    EXPECT_EQ(started.submission_date, "");
    EXPECT_EQ(started.page_count, 1);
    EXPECT_EQ(started.progress, 0);
    EXPECT_EQ(rows[6].title, "");
}

TEST(InstallLifetimeTest, TheSimulationEndsWithTheMainWindow) {
    test_support::TestPlatformState* platform = testing::install_panel_window_platform();
    const auto next_pass = [platform] {
        platform->set_millis(platform->now.as_millis() + 1000);
        update_timers_and_animations();
    };
    // Runs whatever is already due before the baseline is counted.
    next_pass();
    const std::size_t before = active_timer_count();
    {
        const MainWindow main_window = MainWindow::create().unwrap();
        // Counted apart from the baseline, so timers of the window itself are not taken for the
        // one that installation adds.
        const std::size_t window_timers = active_timer_count();
        install(main_window);
        EXPECT_EQ(active_timer_count(), window_timers + 1);
    }
    // What the window deferred has run by the next pass; the print timer is gone.
    next_pass();
    EXPECT_EQ(active_timer_count(), before);
    // Another second passes, when a print timer still alive would be due with its window gone.
    next_pass();
}

TEST_F(InstallTest, QuitWithoutAnEventLoopProxyIsFatal) {
    // The call runs in a child process, so its end does not stop the test run; the anchors admit
    // no output besides this message.
    EXPECT_DEATH(main_window.invoke_quit(), "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

} // namespace
} // namespace korva
