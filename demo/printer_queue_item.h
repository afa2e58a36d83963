// One job of the print queue, as the queue model holds it and the queue rows show it. A plain
// value: models hand out copies and take copies in.
#pragma once

#include "core/base/shared_string.h"

#include <cstdint>

namespace korva {

struct PrinterQueueItem {
    SharedString title;
    // Who submitted the job, as display text.
    SharedString owner;
    // The document's size as display text ("143kb").
    SharedString size;
    // "printing" or "waiting".
    SharedString status;
    // Display text ("11:41 25/01/21"); empty for jobs started on the panel.
    SharedString submission_date;
    std::int32_t page_count = 0;
    // Percent printed; 0 while waiting.
    std::int32_t progress = 0;

    friend bool operator==(const PrinterQueueItem&, const PrinterQueueItem&) = default;
};

} // namespace korva
