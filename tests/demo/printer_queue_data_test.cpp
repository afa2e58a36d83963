/*
 * Checks how the print queue changes when a job is pushed and when the progress ticks, both in its
 * rows and in the notifications its model sends. A listener is attached to the queue's tracker
 * before each test body; start_with() sets the rows and drops the events recorded so far, so a
 * test compares only its own. The first job gains 1 percent per tick, stays at 100 until the next
 * one, then leaves; a tick on an empty queue brings back the default jobs.
 */
#include "core/base/allocator.h"
#include "core/base/rc.h"
#include "core/models/model_iterator.h"
#include "core/models/vec_model.h"
#include "demo/printer_queue_data.h"
#include "demo/ui/globals.h"
#include "support/model_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

using testing::ModelEvent;
using testing::RecordingListener;

// The jobs a print queue starts with.
std::vector<described::PrinterQueueItem> initial_jobs() {
    return described::PrinterQueue().jobs.get().iter().collect();
}

// Takes the fields not given here from the second default job, so jobs made by this helper differ
// only in title, status and progress and can be compared whole. Needs at least two default jobs.
described::PrinterQueueItem job(const char* title, const char* status, std::int32_t progress) {
    described::PrinterQueueItem item = initial_jobs()[1];
    item.title = SharedString(title);
    item.status = SharedString(status);
    item.progress = progress;
    return item;
}

// The simulation's data over a queue of the given jobs, with a listener on the queue.
class PrinterQueueDataTest : public ::testing::Test {
protected:
    void start_with(std::vector<described::PrinterQueueItem> jobs) {
        data.queue_model->set_vec(std::move(jobs));
        listener.events.clear();
    }
    std::vector<described::PrinterQueueItem> jobs() const {
        return ModelIterator<VecModel<described::PrinterQueueItem>>(*data.queue_model).collect();
    }
    void tick() { data.progress_tick(default_queue); }

    PrinterQueueData data{Rc<VecModel<described::PrinterQueueItem>>::make()};
    RecordingListener listener;
    // Handed to each tick as the rows to refill an empty queue with.
    const std::vector<described::PrinterQueueItem> default_queue = initial_jobs();

    void SetUp() override { data.queue_model->model_tracker().attach_peer(listener.node); }
};

TEST_F(PrinterQueueDataTest, PushJobAppendsAWaitingJobOfOnePage) {
    start_with({job("a", "printing", 5)});
    data.push_job(SharedString("Scan.pdf"));
    data.push_job(SharedString());
    const std::vector<described::PrinterQueueItem> rows = jobs();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (described::PrinterQueueItem{
                           .title = SharedString("Scan.pdf"),
                           .owner = SharedString(PANEL_JOB_OWNER),
                           .size = SharedString("100kB"),
                           .status = SharedString("waiting"),
                           .submission_date = SharedString(),
                           .page_count = 1,
                           .progress = 0,
                       }));
    EXPECT_EQ(rows[2].title, "");
    // Index and count: with one row at the start, the two pushes land at 1 and 2, each reported by
    // itself.
    EXPECT_EQ(listener.events,
              (std::vector<ModelEvent>{ModelEvent::added(1, 1), ModelEvent::added(2, 1)}));
}

TEST_F(PrinterQueueDataTest, TickAdvancesTheFirstJobAndMakesItPrinting) {
    start_with({job("a", "waiting", 0), job("b", "waiting", 0)});
    tick();
    EXPECT_EQ(jobs()[0], job("a", "printing", 1));
    EXPECT_EQ(jobs()[1], job("b", "waiting", 0));
    // Status and progress change under one notification, not two.
    EXPECT_EQ(listener.events, std::vector<ModelEvent>{ModelEvent::changed(0)});
}

TEST_F(PrinterQueueDataTest, AdvancingThePrintingJobAllocatesNothing) {
    start_with({job("a", "printing", 5), job("b", "waiting", 0)});
    // The listener stores an event per tick; room is made before the counter starts, or the list's
    // growth could be counted too.
    listener.events.reserve(4);
    AllocationCounter counter;
    tick();
    tick();
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(jobs()[0].progress, 7);
}

TEST_F(PrinterQueueDataTest, JobAtOneHundredPercentStaysUntilTheNextTick) {
    start_with({job("a", "printing", 99), job("b", "waiting", 0)});
    tick();
    EXPECT_EQ(jobs()[0], job("a", "printing", 100));

    listener.events.clear();
    tick();
    EXPECT_EQ(jobs(), std::vector<described::PrinterQueueItem>{job("b", "waiting", 0)})
        << "the next job waits for one more tick";
    // The removal is followed by a change at row 0, although job b keeps its values there.
    EXPECT_EQ(listener.events,
              (std::vector<ModelEvent>{ModelEvent::removed(0, 1), ModelEvent::changed(0)}));
    tick();
    EXPECT_EQ(jobs()[0], job("b", "printing", 1));
}

TEST_F(PrinterQueueDataTest, LastJobLeavesAnEmptyQueueThatTheNextTickRefills) {
    start_with({job("a", "printing", 100)});
    tick();
    EXPECT_TRUE(jobs().empty());
    // No row is left, so the removal comes without a change event.
    EXPECT_EQ(listener.events, std::vector<ModelEvent>{ModelEvent::removed(0, 1)});

    listener.events.clear();
    tick();
    // The refill takes up the whole tick: the first default job is not advanced by it.
    EXPECT_EQ(jobs(), default_queue);
    EXPECT_EQ(listener.events, std::vector<ModelEvent>{ModelEvent::reset()});
}

} // namespace
} // namespace korva
