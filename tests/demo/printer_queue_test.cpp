/*
 * Checks the printer queue global: the jobs it starts with, the text shown for a status, and its
 * start and cancel callbacks. Each test builds its own queue, so nothing carries over between
 * them. The callbacks go through pairs of functions, one installing a handler and one invoking it,
 * and the last test puts the invocations inside bindings to see which of them turn dirty when a
 * handler arrives.
 */
#include "demo/ui/globals.h"
#include "support/model_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::BindingProbe;

TEST(PrinterQueueTest, JobsStartAsTheFiveInitialJobs) {
    described::PrinterQueue queue;
    const std::vector<described::PrinterQueueItem> jobs = queue.jobs.get().iter().collect();
    ASSERT_EQ(jobs.size(), 5u);
    const char* titles[] = {"Korva-Demo.jpeg", "Adressliste.docx", "210106-FinalPresentation.pdf",
                            "210106-FinalPresentation.pdf", "210106-FinalPresentation.pdf"};
    for (std::size_t row = 0; row < jobs.size(); ++row) {
        SCOPED_TRACE(row);
        const described::PrinterQueueItem& job = jobs[row];
        EXPECT_EQ(job.title, titles[row]);
        EXPECT_EQ(job.owner, "office-printing@example.com");
        EXPECT_EQ(job.size, "143kb");
        EXPECT_EQ(job.submission_date, "11:41 25/01/21");
        EXPECT_EQ(job.page_count, 6);
        EXPECT_EQ(job.status, row == 0 ? "printing" : "waiting");
        EXPECT_EQ(job.progress, row == 0 ? 63 : 0);
    }
}

TEST(PrinterQueueTest, EachQueueHasAModelOfItsOwn) {
    described::PrinterQueue first;
    described::PrinterQueue second;
    // Both queues start with equal rows, so the handles can differ only if equality goes by the
    // model's identity and not by its content.
    EXPECT_FALSE(first.jobs.get() == second.jobs.get());
}

TEST(PrinterQueueTest, StatusStringNamesTheTwoStatusesInUpperCase) {
    // Matching is exact: a capital letter or a trailing blank is enough to give the unknown text,
    // and so is an empty status.
    const struct {
        const char* status;
        const char* text;
    } cases[] = {
        {"printing", "PRINTING"},
        {"waiting", "WAITING"},
        {"Printing", "Unknown job status"},
        {"WAITING", "Unknown job status"},
        {"printing ", "Unknown job status"},
        {"", "Unknown job status"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(described::PrinterQueue::status_string(SharedString(c.status)), c.text);
    }
}

TEST(PrinterQueueTest, CallbacksWithoutHandlersDoNothing) {
    described::PrinterQueue queue;
    queue.invoke_start_job(SharedString("x"));
    queue.invoke_cancel_job(0);
    // Cancelling row 0 removes nothing by itself; taking the job out is left to a handler.
    EXPECT_EQ(queue.jobs.get().row_count(), 5u);
}

TEST(PrinterQueueTest, InstallingAHandlerReevaluatesBindingsThatInvokeTheCallback) {
    described::PrinterQueue queue;
    std::vector<std::string> titles;
    BindingProbe<int> starts;
    // The value is always 0: the binding exists for the invocation, which makes it depend on the
    // callback's handler.
    starts.bind([&queue] {
        queue.invoke_start_job(SharedString("from a binding"));
        return 0;
    });
    BindingProbe<int> cancels;
    cancels.bind([&queue] {
        queue.invoke_cancel_job(1);
        return 0;
    });
    // The first evaluation registers the dependencies and leaves both probes clean, which the
    // dirty checks below build on.
    starts.value();
    cancels.value();

    queue.on_start_job(
        [&titles](const SharedString& title) { titles.push_back(title.to_std_string()); });
    EXPECT_TRUE(starts.is_dirty());
    // Dependencies are kept per callback, so a start handler leaves the cancel binding clean.
    EXPECT_FALSE(cancels.is_dirty());
    starts.value();
    EXPECT_EQ(titles, std::vector<std::string>{"from a binding"});

    std::vector<std::int32_t> rows;
    queue.on_cancel_job([&rows](std::int32_t row) { rows.push_back(row); });
    EXPECT_TRUE(cancels.is_dirty());
    cancels.value();
    EXPECT_EQ(rows, std::vector<std::int32_t>{1});
}

} // namespace
} // namespace korva
