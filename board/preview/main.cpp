// korva-preview: a component description on the simulated STM32H735G-DK, following its saves.
// It reads the command line and the touch script, sets up the simulated board as the simulator
// does, builds the description into a library and shows its exported component, then runs the
// board's event loop, at the end of whose passes the live preview rebuilds and swaps.
#include "board/init.h"
#include "board/preview/build_settings.h"
#include "board/preview/component_build.h"
#include "board/preview/description_set.h"
#include "board/preview/live_preview.h"
#include "board/preview/preview_options.h"
#include "board/simulator/host_memory.h"
#include "board/simulator/program_name.h"
#include "board/simulator/sim_board.h"
#include "board/simulator/simulator.h"
#include "board/simulator/touch_script.h"
#include "core/base/allocator.h"
#include "core/base/fatal.h"
#include "core/platform/korva_context.h"

#include <cstdio>
#include <limits>
#include <memory_resource>
#include <unistd.h>

namespace {

using namespace korva::preview;
using korva::sim::SdlDisplay;
using korva::sim::SimOptions;

// Status for a command line or script that was refused before the run started.
constexpr int refused = 2;

[[noreturn]] void fatal_handler(const char* message) {
    korva::sim::simulated_board().write_debug_record(message);
    ::_exit(1);
}

SdlDisplay* open_window(const SimOptions& options, const std::filesystem::path& file) {
    if (!SdlDisplay::available()) {
        std::fprintf(stderr, "korva-preview: no display to open a window on (DISPLAY and "
                             "WAYLAND_DISPLAY are not set); use --headless\n");
        return nullptr;
    }
    // Never destroyed, as in the simulator: the run ends by leaving the process.
    auto* display = new SdlDisplay(options.zoom, options.show_dirty,
                                   "korva-preview " + file.filename().string());
    if (!display->opened()) {
        std::fprintf(stderr, "korva-preview: no window could be opened (%s); use --headless\n",
                     std::pmr::string(display->open_error()).c_str());
        delete display;
        return nullptr;
    }
    return display;
}

} // namespace

int main(int argc, char** argv) {
    korva::set_default_heap_route(korva::HeapRoute::Process);
    std::pmr::set_default_resource(korva::sim::host_memory());

    korva::sim::set_program_name(argv[0]);
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = parse_preview_options(arguments);
    if (parsed.is_err()) {
        std::fprintf(stderr, "%s\n", parsed.error().c_str());
        return refused;
    }
    static PreviewOptions options = parsed.value();
    if (options.help) {
        std::fputs(preview_usage().c_str(), stdout);
        return 0;
    }
    if (!std::filesystem::is_regular_file(options.file)) {
        std::fprintf(stderr, "korva-preview: cannot read %s\n", options.file.c_str());
        return refused;
    }

    SimOptions& simulator_options = options.simulator;
    korva::sim::TouchScript script;
    if (!simulator_options.script.empty()) {
        const std::string source = read_text(std::string(simulator_options.script));
        auto read = korva::sim::parse_touch_script(source);
        if (source.empty() || read.is_err()) {
            std::fprintf(
                stderr, "korva-preview: %s: %s\n", std::string(simulator_options.script).c_str(),
                source.empty() ? "cannot read it or it is empty" : read.error().message.c_str());
            return refused;
        }
        script = std::move(read.value());
    }
    const bool window = simulator_options.mode == SimOptions::Mode::Interactive ||
                        (simulator_options.mode == SimOptions::Mode::Auto &&
                         SdlDisplay::available() && !options.follow);
    SdlDisplay* display = nullptr;
    if (window && (display = open_window(simulator_options, options.file)) == nullptr) {
        return refused;
    }
    if (options.follow && !simulator_options.run_ms) {
        // Following saves headless ends when the process is told to.
        simulator_options.run_ms = std::numeric_limits<std::uint32_t>::max();
    }

    korva::sim::SimulatedBoard& board = korva::sim::simulated_board();
    board.start_counter_at(simulator_options.start_counter);
    if (simulator_options.heap_limit) {
        board.limit_heap(*simulator_options.heap_limit);
    }
    board.set_full_frames(simulator_options.full_frames);
    static korva::sim::Simulator simulator(board, simulator_options, std::move(script), display);
    static ComponentBuild build(build_settings(), options.cache, options.component);
    static LivePreview preview(board, simulator, DescriptionSet(options.file, options.with), build,
                               FollowSettings{
                                   .follow = display != nullptr || options.follow,
                                   .real_time = display == nullptr && options.follow,
                                   .pass_ms = simulator_options.pass_ms,
                                   .frame_after_build = options.frame_after_build,
                               });
    board.set_pass_observer(&preview);
    korva::set_fatal_handler(&fatal_handler);

    // From here on this thread runs the firmware, and allocates as the firmware does.
    const korva::HeapRouteScope firmware(korva::HeapRoute::Seam);
    korva::init();
    preview.start();
    static_cast<void>(korva::global_context()->run_event_loop());
    korva::fatal("the board's event loop ended");
}
