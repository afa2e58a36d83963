// PrinterQueueData: the print simulation's state. It owns the queue model that
// PrinterQueue.jobs shows after installation and the timer that advances the first job once a
// second: each tick adds a percent to the first job, removes the job once it would pass 100 %,
// and refills the queue with the default jobs once it has run empty.
#pragma once

#include "core/base/rc.h"
#include "core/base/shared_string.h"
#include "core/models/vec_model.h"
#include "core/platform/timer.h"
#include "demo/ui/globals.h"

#include <span>
#include <string_view>
#include <utility>

namespace korva {

// The owner of every job started on the panel.
inline constexpr std::string_view PANEL_JOB_OWNER = "Printer Panel <panel@example.com>";

struct PrinterQueueData {
    explicit PrinterQueueData(Rc<VecModel<described::PrinterQueueItem>> model)
        : queue_model(std::move(model)) {}

    // Appends a waiting job of one page.
    void push_job(SharedString title) const;

    // One step of the simulation; default_queue is what the queue is refilled with.
    void progress_tick(std::span<const described::PrinterQueueItem> default_queue) const;

    Rc<VecModel<described::PrinterQueueItem>> queue_model;
    // Stopped until installation starts it.
    Timer progress_timer;
};

} // namespace korva
