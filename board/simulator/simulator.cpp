/*
 * Surrounds the board's event loop: on_pass first judges the pass that has just ended, then
 * headless_pass or interactive_pass moves the clock on and applies the finger sample for the next
 * pass. Counts gather in stats_ from pass to pass, and finish adds the closing figures and writes
 * them out. A failed check, a closed window and a reached limit all end in finish, which leaves
 * the process, so the code after such a call relies on never being reached. The pass is logged
 * after the script has played, which puts a screenshot's label on the pass whose frame it shows.
 */
#include "board/simulator/simulator.h"

#include "board/board_heap.h"
#include "board/heap_owner_report.h"
#include "board/simulator/pass_log.h"
#include "board/simulator/png_rgb565.h"
#include "board/simulator/program_name.h"
#include "core/platform/korva_context.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory_resource>
#include <string>
#include <thread>
#include <unistd.h>

namespace korva::sim {
namespace {

// Without a script or a time limit a headless run stops after this much virtual time.
constexpr std::uint64_t default_headless_run_ms = 10'000;
// The display's refresh period in a window: the vertical blanking comes this often.
constexpr auto frame_period = std::chrono::microseconds(16'667);

// Messages are built in host memory: the simulator's own strings stay out of the device heap.
std::pmr::string text(std::initializer_list<std::string_view> pieces) {
    std::pmr::string joined;
    for (std::string_view piece : pieces) {
        joined.append(piece);
    }
    return joined;
}

std::pmr::string number(std::uint64_t value) {
    return std::pmr::string(std::to_string(value)); // short: no allocation of its own
}

void say(std::FILE* stream, std::string_view message) {
    std::fputs(text({program_name(), ": ", message, "\n"}).c_str(), stream);
}

// The first name of korva-screenshot-001.png, korva-screenshot-002.png, ... from `number` on
// that names no file yet: a session never overwrites the screenshots of an earlier one.
std::pmr::string next_screenshot_name(std::uint32_t& number) {
    // The caller's number stays at the name returned, so the next call tests that name again: it
    // moves on if the file was written and retries the same name if the write failed. From 1000 on
    // the number simply takes four digits.
    for (;; ++number) {
        char name[40];
        std::snprintf(name, sizeof name, "korva-screenshot-%03u.png", number);
        if (!std::filesystem::exists(name)) {
            return std::pmr::string(name);
        }
    }
}

bool write_file(std::string_view path, std::string_view contents) {
    std::FILE* file = std::fopen(std::pmr::string(path).c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // Closing comes first in the expression, so the file is closed even after a short write. Its
    // result counts too, because buffered bytes may reach the disk only then and a full disk shows
    // up there.
    return std::fclose(file) == 0 && written;
}

} // namespace

// The start ticks and the start time are taken together as one origin: now_ms counts from the
// first, and interactive_pass maps host time onto board ticks with both. The board and the options
// are held by reference and must outlive the simulator. Members are initialised in the order the
// class declares them, so script_ must stay ahead of player_, and start_time_ ahead of the three
// members copied from it.
Simulator::Simulator(SimulatedBoard& board, const SimOptions& options, TouchScript script,
                     SdlDisplay* display)
    : board_(board)
    , options_(options)
    , script_(std::move(script))
    // A soak run starts its first visit in its first pass.
    , player_(options.visit_every_ms ? TouchScript() : script_)
    , has_script_(!options.script.empty())
    , schedule_(options.visit_every_ms, options.pass_ms,
                options.idle_pass_ms.value_or(options.pass_ms))
    , heap_watch_(options.steady_heap)
    , last_counter_(board.counter_ticks())
    , display_(display)
    , start_ticks_(board.ticks())
    , start_time_(std::chrono::steady_clock::now())
    , last_blanking_(start_time_)
    , figures_(start_time_)
    , pass_resumed_(start_time_) {
    if (!options.record.empty()) {
        recorder_.emplace();
    }
    // A failure to open is not reported here; pass_log_ stays null and the first on_pass ends the
    // run with status 1.
    if (!options.pass_log.empty()) {
        pass_log_ = std::fopen(std::pmr::string(options.pass_log).c_str(), "w");
        if (pass_log_ != nullptr) {
            std::fputs(std::pmr::string(pass_log_header()).c_str(), pass_log_);
        }
    }
}

// Rounds down to whole milliseconds: at ten ticks a millisecond, 25 ticks after the start read as
// 2 ms. Subtracting the start ticks allows for a board whose clock was already running.
std::uint64_t Simulator::now_ms() const {
    return (board_.ticks() - start_ticks_) / (COUNTER_TICKS_PER_SECOND / 1000);
}

// A null region means that the pass drew nothing.
void Simulator::on_pass(const PhysicalRegion* drawn) {
    // The firmware's pass ends here; in a window, its host time is one of the figures.
    const auto pass_time = std::chrono::steady_clock::now() - pass_resumed_;
    if (!options_.pass_log.empty() && pass_log_ == nullptr) {
        say(stderr, text({"cannot write ", options_.pass_log}));
        finish(1);
    }
    count_pass(stats_, drawn);
    check_clock();
    check_log();
    // The sample applied at the end of the previous pass is the one this pass delivered.
    const bool touched = finger_.touched;
    const FirstFitHeapStats heap = take_pass_heap();
    if (display_ != nullptr) {
        interactive_pass(drawn, heap, pass_time);
    } else {
        headless_pass();
    }
    log_pass(drawn, touched, heap);
    if (recorder_) {
        recorder_->record_pass(now_ms(), finger_);
    }
    // With a time limit a finished script does not end the run: a script done at 3,000 ms under a
    // limit of 5,000 ms leaves the board running until the limit.
    if (out_of_time() || (has_script_ && player_.finished() && !options_.run_ms)) {
        finish(0);
    }
}

// The clock moves before the script is asked for its next sample, so the script sees the time at
// which the coming pass will run.
void Simulator::headless_pass() {
    board_.advance_ms(schedule_.next_step(now_ms(), !player_.finished()));
    board_.vertical_blanking();
    // The schedule is asked for a new visit only once the script has played out, so a visit is not
    // cut short by the next one. A new visit replaces the player before the call below, so its
    // first commands play in this same pass.
    if (options_.visit_every_ms && player_.finished() && schedule_.starts_visit(now_ms())) {
        start_visit();
    }
    apply(player_.next_pass(now_ms(), *this));
}

void Simulator::start_visit() {
    // The heap is recorded before the script starts over, so the figures show what the earlier
    // visits left behind. A failure message from the watch ends the run here.
    if (std::optional<std::pmr::string> failure = heap_watch_.record(now_ms(), ALLOCATOR.stats())) {
        fail(*failure);
    }
    player_ = ScriptPlayer(TouchScript(script_));
}

void Simulator::check_clock() {
    const std::uint32_t counter = board_.counter_ticks();
    // A reading below the last one is taken as a single wrap of the counter, so at most one wrap
    // is counted per pass.
    if (counter < last_counter_) {
        ++stats_.counter_wraps;
    }
    last_counter_ = counter;
    const std::optional<KorvaContext> context = global_context();
    if (!context) {
        return;
    }
    const Duration now = context->platform().duration_since_start();
    // Equal readings are fine, since several passes can fall within one clock step; only a smaller
    // one fails the run.
    if (now < last_clock_) {
        fail(text({"the clock went backwards from ", number(last_clock_.seconds), " s to ",
                   number(now.seconds), " s"}));
    }
    last_clock_ = now;
}

void Simulator::check_log() {
    const auto& records = board_.log();
    // With no expectations the position still moves to the end of the log, so expectations set
    // later are not applied to records already passed over here.
    if (expected_log_.empty()) {
        log_checked_ = records.size();
        return;
    }
    // log_checked_ carries over between passes, so a record is checked once. This relies on the
    // log growing only at its end.
    for (; log_checked_ < records.size(); ++log_checked_) {
        const std::pmr::string& record = records[log_checked_];
        const bool expected =
            std::any_of(expected_log_.begin(), expected_log_.end(),
                        [&](const std::pmr::string& start) { return record.starts_with(start); });
        if (!expected) {
            fail(text({"unexpected log record \"", record, "\""}));
        }
    }
}

void Simulator::fail(std::string_view message) {
    say(stderr, text({"at ", number(now_ms()), " ms: ", message}));
    finish(1);
}

// The figures are copied before the peak restarts, so the caller gets this pass's own peak while
// heap_peak_ keeps the highest so far: passes peaking at 40 and then 30 bytes leave it at 40.
FirstFitHeapStats Simulator::take_pass_heap() {
    const FirstFitHeapStats heap = ALLOCATOR.stats();
    heap_peak_ = std::max(heap_peak_, heap.peak_used_bytes);
    ALLOCATOR.restart_peak();
    return heap;
}

void Simulator::log_pass(const PhysicalRegion* drawn, bool touched, const FirstFitHeapStats& heap) {
    if (pass_log_ == nullptr) {
        return;
    }
    const PassRecord record{
        .pass = stats_.passes,
        .ms = now_ms(),
        .touched = touched,
        .frame_pixels = drawn != nullptr ? std::optional(pixels_in(*drawn)) : std::nullopt,
        .heap_current = heap.used_bytes,
        .heap_peak = heap.peak_used_bytes,
        .largest_free = heap.largest_free_block,
        .labels = pass_labels_,
    };
    // The labels are cleared only after the line is formatted, so they appear on this pass and not
    // on the next.
    std::fputs(format_pass_line(record).c_str(), pass_log_);
    pass_labels_.clear();
}

void Simulator::interactive_pass(const PhysicalRegion* drawn, const FirstFitHeapStats& heap,
                                 std::chrono::steady_clock::duration pass_time) {
    const auto now = std::chrono::steady_clock::now();
    // One tick is 100 microseconds, so 1,234,567 microseconds make 12,345 ticks. Counting from the
    // start of the run, not from the last pass, keeps the rounding from adding up.
    const auto elapsed_ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(now - start_time_).count() / 100);
    // Advances by the gap between host time and board time. The board must not be ahead of the
    // target, because the unsigned difference would wrap to a huge step.
    board_.advance_ticks(start_ticks_ + elapsed_ticks - board_.ticks());

    std::optional<TouchPoint> mouse;
    if (finger_.touched) {
        mouse = TouchPoint{static_cast<std::uint16_t>(finger_.x),
                           static_cast<std::uint16_t>(finger_.y)};
    }
    const WindowRequests requests = display_->poll(mouse);
    if (requests.closed) {
        finish(0);
    }
    for (std::uint32_t i = 0; i < requests.screenshots; ++i) {
        window_screenshot();
    }
    // A script takes precedence over the mouse. Without one, a lifted finger keeps its last
    // coordinates.
    if (has_script_) {
        apply(player_.next_pass(now_ms(), *this));
    } else {
        apply(mouse ? TouchSample{true, mouse->x, mouse->y}
                    : TouchSample{false, finger_.x, finger_.y});
    }

    figures_.count_pass(now, pass_time,
                        drawn != nullptr ? std::optional(pixels_in(*drawn)) : std::nullopt);
    figures_.set_heap(heap, heap_peak_);
    std::pmr::vector<ScreenRect> redrawn;
    if (drawn != nullptr) {
        for (const PhysicalBoxI16& box : drawn->iter_box()) {
            // Turns corners into origin and size: a box from (10, 20) to (110, 60) becomes x 10, y
            // 20, width 100, height 40.
            redrawn.push_back({box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y});
        }
    }
    // A drawn frame is shown at once. Otherwise the window is refreshed once a frame period has
    // gone by, which keeps the blanking signal and the figures overlay going while the panel is
    // idle.
    if (drawn != nullptr || now - last_blanking_ >= frame_period) {
        board_.vertical_blanking();
        last_blanking_ = now;
        const std::pmr::vector<std::pmr::string> figures =
            display_->figures_shown() ? figures_.lines() : std::pmr::vector<std::pmr::string>();
        display_->present(board_.newest_frame(), redrawn, figures);
    }
    if (drawn == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a window need not spin
    }
    // Taken last, so that polling, presenting and the sleep above are not counted in the next
    // pass's host time.
    pass_resumed_ = std::chrono::steady_clock::now();
}

// Unlike the script's screenshot command, a failure here is only reported and the session goes on.
void Simulator::window_screenshot() {
    if (!board_.has_frame()) {
        say(stderr, "no frame has been drawn yet to take a screenshot of");
        return;
    }
    const std::pmr::string name = next_screenshot_name(screenshot_number_);
    if (!write_png_rgb565(name, board_.newest_frame(), DISPLAY_WIDTH, DISPLAY_HEIGHT,
                          DISPLAY_WIDTH)) {
        say(stderr, text({"cannot write ", name}));
        return;
    }
    const std::pmr::string path(std::filesystem::absolute(name.c_str()).string());
    say(stdout, text({"wrote ", path, " at ", number(now_ms()), " ms"}));
    std::fflush(stdout);
    if (recorder_) {
        recorder_->record_screenshot(now_ms(), name);
    }
}

// The sample is kept as well as sent to the board: the next on_pass reads it for the pass log, and
// the recorder and the window poll use it too.
void Simulator::apply(TouchSample finger) {
    finger_ = finger;
    if (finger.touched) {
        board_.touch(finger.x, finger.y);
    } else {
        board_.lift();
    }
}

bool Simulator::out_of_time() const {
    std::optional<std::uint64_t> limit = options_.run_ms;
    if (!limit && !has_script_ && display_ == nullptr) {
        limit = default_headless_run_ms;
    }
    // The clock moves in steps and can jump over the limit: in steps of 7 ms, a limit of 10,000 ms
    // is met at 10,003 ms.
    return limit && now_ms() >= *limit;
}

void Simulator::screenshot(const ScriptCommand& command) {
    const std::pmr::string& path = command.text;
    const std::pmr::string line = number(command.line);
    if (!board_.has_frame()) {
        say(stderr,
            text({"line ", line, ": no frame has been drawn yet for `screenshot ", path, "`"}));
        finish(1);
    }
    if (!write_png_rgb565(path, board_.newest_frame(), DISPLAY_WIDTH, DISPLAY_HEIGHT,
                          DISPLAY_WIDTH)) {
        say(stderr, text({"line ", line, ": cannot write ", path}));
        finish(1);
    }
    say(stdout, text({"wrote ", path, " at ", number(now_ms()), " ms"}));
    // Several screenshots in one pass share its log line, joined as a.png,b.png.
    if (!pass_labels_.empty()) {
        pass_labels_ += ',';
    }
    pass_labels_ += path;
    if (recorder_) {
        recorder_->record_screenshot(now_ms(), path);
    }
}

// The log is searched once, when the command plays; a record written later does not satisfy it, so
// the script must wait long enough beforehand.
void Simulator::expect_log(const ScriptCommand& command) {
    if (!board_.log_contains(command.text)) {
        say(stderr, text({"line ", number(command.line), ": expect-log: no log record contains \"",
                          command.text, "\""}));
        finish(1);
    }
}

void Simulator::finish(int status) {
    take_heap_figures(stats_, ALLOCATOR.stats());
    take_heap_owner_figures(stats_, board_heap_owners());
    stats_.virtual_ms = now_ms();
    stats_.soak_run = options_.visit_every_ms.has_value();
    stats_.visits = schedule_.visits();
    if (const VisitHeap* baseline = heap_watch_.baseline()) {
        stats_.heap_baseline = baseline->used;
        stats_.largest_free_baseline = baseline->largest_free;
        stats_.heap_visit_max = heap_watch_.most_used_after_baseline();
        stats_.largest_free_visit_min = heap_watch_.smallest_largest_free_after_baseline();
    }
    // The allocator's peak restarts on each pass, so the run's peak is the larger of the one kept
    // over earlier passes and the one since the last restart.
    stats_.heap_peak = std::max(heap_peak_, stats_.heap_peak);
    if (options_.stats) {
        std::fputs(format_stats_text(stats_).c_str(), stdout);
    }
    // A file that cannot be written turns the status into 1 but does not stop the remaining
    // outputs from being tried.
    if (!options_.stats_json.empty() &&
        !write_file(options_.stats_json, format_stats_json(stats_))) {
        say(stderr, text({"cannot write ", options_.stats_json}));
        status = 1;
    }
    if (!options_.visit_log.empty() && !write_file(options_.visit_log, heap_watch_.format_log())) {
        say(stderr, text({"cannot write ", options_.visit_log}));
        status = 1;
    }
    if (recorder_ &&
        !write_file(options_.record, format_touch_script(recorder_->finish(now_ms())))) {
        say(stderr, text({"cannot write ", options_.record}));
        status = 1;
    }
    if (pass_log_ != nullptr && std::fclose(pass_log_) != 0) {
        say(stderr, text({"cannot write ", options_.pass_log}));
        status = 1;
    }
    // Leaving through _exit skips the flushing of stdio buffers, so without these two calls the
    // last messages could be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // Straight out, like the firmware's loop that never returns: nothing of the panel is torn
    // down into a heap that is about to vanish.
    ::_exit(status);
}

} // namespace korva::sim
