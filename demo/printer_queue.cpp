/*
 * Builds the queue's starting rows and the text shown for a job's status. The constructor gives
 * jobs a binding instead of a ready model, so the rows are built whenever that binding is
 * evaluated.
 */
#include "demo/printer_queue.h"

namespace korva {

namespace {

PrinterQueueItem initial_job(std::string_view title, std::string_view status,
                             std::int32_t progress) {
    return PrinterQueueItem{
        .title = SharedString(title),
        .owner = SharedString(INITIAL_JOB_OWNER),
        .size = SharedString("143kb"),
        .status = SharedString(status),
        .submission_date = SharedString("11:41 25/01/21"),
        .page_count = 6,
        .progress = progress,
    };
}

SharedString ascii_upper_case(std::string_view text) {
    SharedString upper;
    for (char c : text) {
        // Only a to z change: 'p' (112) becomes 112 - 97 + 65 = 80, 'P'. Each char is pushed as a
        // code point of its own, so the text must be ASCII; statusString passes only its two known
        // statuses.
        upper.push(static_cast<char32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    return upper;
}

} // namespace

std::vector<PrinterQueueItem> initial_print_jobs() {
    return {
        initial_job("Korva-Demo.jpeg", "printing", 63),
        initial_job("Adressliste.docx", "waiting", 0),
        initial_job("210106-FinalPresentation.pdf", "waiting", 0),
        initial_job("210106-FinalPresentation.pdf", "waiting", 0),
        initial_job("210106-FinalPresentation.pdf", "waiting", 0),
    };
}

PrinterQueue::PrinterQueue() {
    jobs.set_binding([] {
        const std::vector<PrinterQueueItem> rows = initial_print_jobs();
        return ModelRc<PrinterQueueItem>::from_array(rows);
    });
}

SharedString PrinterQueue::statusString(std::string_view status) {
    // The match is case-sensitive: "Printing" gets the fallback.
    if (status == "printing" || status == "waiting") {
        return ascii_upper_case(status);
    }
    return SharedString("Unknown job status");
}

} // namespace korva
