// PrinterQueue: the application global that holds the print queue the panel shows, and the
// callbacks through which the scan and copy pages start jobs. The queue model starts as the
// five initial jobs; installation moves it into a model that the print simulation owns.
//
// Each callback has a value-less change marker beside it: a binding that invokes the callback
// reads the marker first, and installing a handler marks it, so such a binding is evaluated
// again with the new handler.
#pragma once

#include "core/base/shared_string.h"
#include "core/models/model_rc.h"
#include "core/properties/callback.h"
#include "core/properties/property.h"
#include "demo/printer_queue_item.h"

#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace korva {

// The owner of every initial job.
inline constexpr std::string_view INITIAL_JOB_OWNER = "office-printing@example.com";

// The five jobs the queue starts with, in row order.
std::vector<PrinterQueueItem> initial_print_jobs();

class PrinterQueue {
public:
    // Gives jobs its default binding: a new model of the initial jobs.
    PrinterQueue();
    PrinterQueue(const PrinterQueue&) = delete;
    PrinterQueue& operator=(const PrinterQueue&) = delete;

    Property<ModelRc<PrinterQueueItem>> jobs;
    // Takes the title of the new job.
    Callback<std::tuple<SharedString>> start_job;
    // Takes the row index of the job to cancel.
    Callback<std::tuple<std::int32_t>> cancel_job;

    Property<void> start_job_changed;
    Property<void> cancel_job_changed;

    // The handler takes the title.
    template <typename F>
    void on_start_job(F handler) {
        start_job.set_handler(
            [handler = std::move(handler)](const std::tuple<SharedString>& args) mutable {
                handler(std::get<0>(args));
            });
        start_job_changed.mark_dirty();
    }
    // The handler takes the row index.
    template <typename F>
    void on_cancel_job(F handler) {
        cancel_job.set_handler(
            [handler = std::move(handler)](const std::tuple<std::int32_t>& args) mutable {
                handler(std::get<0>(args));
            });
        cancel_job_changed.mark_dirty();
    }

    void invoke_start_job(SharedString title) {
        start_job_changed.get();
        start_job.call(std::tuple<SharedString>(std::move(title)));
    }
    void invoke_cancel_job(std::int32_t row) {
        cancel_job_changed.get();
        cancel_job.call(std::tuple<std::int32_t>(row));
    }

    // The status line's text of a job status: "PRINTING" and "WAITING" for the two statuses,
    // "Unknown job status" for any other text.
    static SharedString statusString(std::string_view status);
};

} // namespace korva
