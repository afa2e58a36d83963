/*
 * Connects the printer globals to a live queue model. The jobs already in the queue global are
 * copied into a mutable model that replaces them, the start and cancel handlers edit that model,
 * and a repeating one-second timer advances it. The handlers and the timer share one
 * PrinterQueueData, which the handlers keep alive.
 */
#include "demo/install.h"

#include "core/platform/duration.h"
#include "core/platform/korva_context.h"
#include "core/platform/timer.h"
#include "demo/printer_queue_data.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korva {

namespace {

constexpr Duration progress_interval = Duration::from_millis(1000);

void install_handlers(const PrinterGlobals& globals, const Rc<PrinterQueueData>& data) {
    globals.quit.set_handler([](const std::tuple<>&) {
        // This board offers no event-loop proxy, so quitting is the fatal error.
        static_cast<void>(quit_event_loop().unwrap());
    });
    // Both queue handlers hold the data strongly, so it outlives install for as long as they stay
    // set.
    globals.queue.on_start_job([data](const SharedString& title) { data->push_job(title); });
    globals.queue.on_cancel_job(
        [data](std::int32_t row) { data->queue_model->remove(static_cast<std::uint32_t>(row)); });
}

void start_progress_timer(const Rc<PrinterQueueData>& data,
                          std::vector<described::PrinterQueueItem> default_queue) {
    // The timer belongs to the data it ticks, so its callback holds that data weakly; a strong
    // reference would form a cycle and the data would never be freed.
    data->progress_timer.start(TimerMode::Repeated, progress_interval,
                               [weak = data.downgrade(), default_queue = std::move(default_queue)] {
                                   if (std::optional<Rc<PrinterQueueData>> strong =
                                           weak.upgrade()) {
                                       (*strong)->progress_tick(default_queue);
                                   }
                               });
}

} // namespace

void install(const PrinterGlobals& globals) {
    globals.state.ink_levels.set(ModelRc<described::InkLevel>::from_array(INSTALLED_INK_LEVELS));

    // The initial jobs must be collected before `jobs` is set to the new model below. The list is
    // used twice, to fill the model and then for the timer, so only the last use may move it.
    std::vector<described::PrinterQueueItem> default_queue =
        globals.queue.jobs.get().iter().collect();

    const Rc<VecModel<described::PrinterQueueItem>> queue_model =
        Rc<VecModel<described::PrinterQueueItem>>::make(default_queue);
    const Rc<PrinterQueueData> data = Rc<PrinterQueueData>::make(queue_model);
    globals.queue.jobs.set(ModelRc<described::PrinterQueueItem>(queue_model));

    install_handlers(globals, data);
    start_progress_timer(data, std::move(default_queue));
}

void install(const MainWindow& main_window) {
    install(PrinterGlobals{*main_window.global<described::PrinterQueue>(),
                           *main_window.global<described::PrinterState>(),
                           main_window.component()->quit});
}

} // namespace korva
