/*
 * Changes the queue through its shared model, which is why both methods can be const. New jobs
 * join at the end, while a tick works only on row 0 or refills an empty queue.
 */
#include "demo/printer_queue_data.h"

#include <optional>
#include <vector>

namespace korva {

void PrinterQueueData::push_job(SharedString title) const {
    queue_model->push(described::PrinterQueueItem{
        .title = std::move(title),
        .owner = SharedString(PANEL_JOB_OWNER),
        .size = SharedString("100kB"),
        .status = SharedString("waiting"),
        .submission_date = SharedString(),
        .page_count = 1,
        .progress = 0,
    });
}

void PrinterQueueData::progress_tick(
    std::span<const described::PrinterQueueItem> default_queue) const {
    VecModel<described::PrinterQueueItem>& model = *queue_model;
    // The refilling tick advances nothing; the first default job gains its percent on the next
    // one.
    if (model.row_count() == 0) {
        model.set_vec(
            std::vector<described::PrinterQueueItem>(default_queue.begin(), default_queue.end()));
        return;
    }
    // This is a copy, so changes reach the model only through `set_row_data` below.
    described::PrinterQueueItem first = *model.row_data(0);
    first.progress += 1;
    if (first.status != "printing") {
        first.status = SharedString("printing");
    }
    // A job at 99 is stored at 100 and stays for one more tick, whose 101 removes it.
    if (first.progress > 100) {
        model.remove(0);
        const std::optional<described::PrinterQueueItem> next = model.row_data(0);
        if (!next) {
            return;
        }
        // The next job starts printing on the following tick; this one only rewrites it.
        first = *next;
    }
    model.set_row_data(0, std::move(first));
}

} // namespace korva
