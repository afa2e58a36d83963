/*
 * Turns build outcomes into what the board's window shows. `start` builds once and waits; after
 * that `on_pass` drives the work: it reports an awaited frame, takes a finished build, then looks
 * for saves. `take` swaps the new component in or puts the messages over the one shown, and leaves
 * a `NewFrame` in `awaited_` for a later pass to report. `built_` and `building_` describe the
 * newest build started, so a build has to be taken before the next one starts.
 */
#include "board/preview/live_preview.h"

#include "board/preview/preview_entry.h"
#include "board/simulator/png_rgb565.h"
#include "core/base/allocator.h"
#include "core/item_tree/item_tree.h"
#include "core/window/window.h"
#include "demo/assets/embedded_fonts.h"

#include <cstdio>
#include <dlfcn.h>
#include <thread>
#include <utility>

namespace korva::preview {
namespace {

// Saves are looked for this often.
constexpr auto look_period = std::chrono::milliseconds(100);
// The time from a save to its new frame that the preview aims at.
constexpr double goal_seconds = 2.0;

void say(const std::string& line) {
    std::fprintf(stdout, "korva-preview: %s\n", line.c_str());
    // Flushed line by line, so that a program reading the output through a pipe sees each report
    // when it is made.
    std::fflush(stdout);
}

void use_embedded_fonts(WindowAdapter& adapter) {
    register_embedded_fonts(adapter.renderer());
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Shows a component the way the board's loop shows its window: at the display's size.
void show_in_display(const ItemTreeRc& component) {
    // A component without a window adapter is passed over without an error.
    if (WindowAdapter* adapter = window_adapter_of(component)) {
        adapter->window().set_size(WindowSize{PhysicalSize{DISPLAY_WIDTH, DISPLAY_HEIGHT}});
        static_cast<void>(adapter->window().show());
    }
}

} // namespace

LivePreview::LivePreview(sim::SimulatedBoard& board, sim::Simulator& simulator,
                         DescriptionSet descriptions, ComponentBuild& build, FollowSettings follow)
    : board_(board)
    , simulator_(simulator)
    , descriptions_(std::move(descriptions))
    , build_(build)
    , follow_(std::move(follow)) {}

void LivePreview::start() {
    // `main` has already switched this thread to the board's heap, so the first build has to
    // switch back to process memory; `swap_in` and `show_errors` choose the board's heap again for
    // what they create.
    const HeapRouteScope host(HeapRoute::Process);
    start_build(std::nullopt);
    take(build_.wait());
    last_look_ = std::chrono::steady_clock::now();
}

void LivePreview::on_pass(const PhysicalRegion* drawn) {
    // The pass after an outcome was taken draws it; when it draws nothing, the frame shown
    // already was what the outcome shows (the same messages again).
    if (awaited_ && board_.has_frame()) {
        // `exchange` empties `awaited_`, so each outcome is reported once however many passes
        // follow.
        report(*std::exchange(awaited_, std::nullopt));
    }
    simulator_.on_pass(drawn);
    // Without following, the passes still report the first build's frame above, since `start` left
    // it awaited.
    if (!follow_.follow) {
        return;
    }
    // Taken before looking for saves: a new build overwrites `building_`, which `take` still needs
    // for the finished one.
    if (std::optional<BuildOutcome> outcome = build_.poll()) {
        take(*outcome);
    }
    look_for_saves();
    if (follow_.real_time) {
        // The step is slept in full on top of the pass's own work, so 10 ms gives at most 100
        // passes a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(follow_.pass_ms));
    }
}

void LivePreview::look_for_saves() {
    const auto now = std::chrono::steady_clock::now();
    // `last_look_` stays as it was while a build runs, so a build longer than the period is
    // followed by a look as soon as it is no longer running.
    if (build_.running() || now - last_look_ < look_period) {
        return;
    }
    last_look_ = now;
    const DescriptionStamp stamp = descriptions_.look();
    // `built_` is set when a build starts, whatever comes of it, so a description with errors is
    // not built again until its stamp changes.
    if (stamp != built_) {
        start_build(stamp.newest());
    }
}

void LivePreview::start_build(std::optional<std::chrono::system_clock::time_point> saved) {
    // Stamped before the build starts: a save made while it runs then differs from `built_` and
    // leads to another build.
    built_ = descriptions_.look();
    building_ = NewFrame{
        .build = ++builds_,
        .saved = saved,
        .started = std::chrono::steady_clock::now(),
    };
    build_.start(built_);
}

void LivePreview::take(const BuildOutcome& outcome) {
    NewFrame frame = building_;
    std::optional<std::string> failure;
    if (outcome.succeeded) {
        failure = swap_in(outcome.library);
    }
    // A library that was built but could not be loaded counts as a failure too, and its message
    // takes the same way as the compiler's.
    frame.succeeded = outcome.succeeded && !failure;
    if (!frame.succeeded) {
        const std::string messages = failure ? *failure : outcome.messages;
        std::fprintf(stderr, "%s", messages.c_str());
        std::fflush(stderr);
        show_errors(messages);
    }
    awaited_ = frame;
}

std::optional<std::string> LivePreview::swap_in(const std::filesystem::path& library) {
    // Libraries stay loaded: a timer or a popup of the component they replace may still point
    // into their code until the runtime lets go of it.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::error_code ignored;
    std::filesystem::remove(library, ignored); // the mapping stays
    if (handle == nullptr) {
        return std::string("korva-preview: cannot load the component: ") + ::dlerror() + "\n";
    }
    const auto entry = reinterpret_cast<PreviewEntry>(::dlsym(handle, PREVIEW_ENTRY_SYMBOL));
    if (entry == nullptr) {
        return std::string("korva-preview: the component library has no entry\n");
    }
    // The component is the firmware's: it lives in the board's heap.
    const HeapRouteScope firmware(HeapRoute::Seam);
    // Declared after the scope, so whatever is left in it is released before the heap route
    // changes back.
    std::optional<ItemTreeRc> created;
    if (!entry(&use_embedded_fonts, created) || !created) {
        return std::string("korva-preview: the platform refused a window for the component\n");
    }
    // Reached only once the new component exists, so a failed load leaves the old UI in place. The
    // panel is a popup of the old component's window and has to close before `shown_` lets go of
    // that component.
    errors_.close();
    show_in_display(*created);
    shown_ = std::move(created);
    shown_is_blank_ = false;
    return std::nullopt;
}

void LivePreview::show_errors(const std::string& messages) {
    // Composed before the blank page is made, hence the test for an empty `shown_`: the first
    // failure counts as "nothing built yet" just as later ones over the blank page do.
    const std::string title = descriptions_.previewed().filename().string() +
                              (shown_is_blank_ || !shown_ ? ": errors; nothing built yet"
                                                          : ": errors; the last good UI stays");
    const std::string text = panel_messages(messages);
    const HeapRouteScope firmware(HeapRoute::Seam);
    // The blank page is made at the first failure and kept for the next ones, until `swap_in`
    // replaces it and clears the flag.
    if (!shown_) {
        shown_ = show_blank_page();
        shown_is_blank_ = true;
    }
    errors_.show(*shown_, title, text);
}

void LivePreview::report(const NewFrame& frame) {
    const double built =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - frame.started).count();
    // A third build shown 1.5 s after its save reads "build 3 shown: new frame 1.50 s after the
    // save (0.75 of the two-second goal)".
    std::string line = "build " + std::to_string(frame.build) +
                       (frame.succeeded ? " shown" : " has errors, shown over the last good UI");
    if (frame.saved) {
        const double since_save =
            std::chrono::duration<double>(std::chrono::system_clock::now() - *frame.saved).count();
        line += ": new frame " + seconds(since_save) + " s after the save (" +
                seconds(since_save / goal_seconds) + " of the two-second goal)";
    } else {
        line += ": first frame " + seconds(built) + " s after the build started";
    }
    if (!follow_.frame_after_build.empty()) {
        const std::filesystem::path path = follow_.frame_after_build;
        const std::filesystem::path partial = path.string() + ".partial";
        // Written whole under another name first: a reader never sees half a file.
        if (sim::write_png_rgb565(partial.string(), board_.newest_frame(), DISPLAY_WIDTH,
                                  DISPLAY_HEIGHT, DISPLAY_WIDTH)) {
            std::error_code ignored;
            std::filesystem::rename(partial, path, ignored);
        }
    }
    // Printed after the picture is in place, so a program that waits for this line can then open
    // the new file.
    say(line);
}

} // namespace korva::preview
