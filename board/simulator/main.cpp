// A board application's simulator (korva-printer-sim: the printer panel) on a simulated
// STM32H735G-DK. It reads the command line and the touch script, sets up the simulated board,
// and hands over to the application entry, which runs the board's `init` and event loop exactly
// as the firmware does.
#include "board/simulator/host_memory.h"
#include "board/simulator/program_name.h"
#include "board/simulator/sim_application.h"
#include "board/simulator/sim_board.h"
#include "board/simulator/sim_options.h"
#include "board/simulator/simulator.h"
#include "board/simulator/touch_script.h"
#include "core/base/allocator.h"
#include "core/base/fatal.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory_resource>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

using namespace korva::sim;

// The program's name, for messages.
const char* name() {
    return program_name().data();
}

// Status for a command line or script that was refused before the run started.
constexpr int refused = 2;

// A fatal error of the panel goes to the debug channel (echoed on standard error) once, and
// ends the run with status 1.
[[noreturn]] void fatal_handler(const char* message) {
    simulated_board().write_debug_record(message);
    ::_exit(1);
}

// The whole file, or nothing after saying on standard error that it cannot be read.
std::optional<std::pmr::string> read_file(std::string_view path) {
    std::ifstream in{std::pmr::string(path).c_str(), std::ios::binary};
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", name(), std::pmr::string(path).c_str());
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return std::pmr::string(contents.str());
}

// The lines of a text that are not empty.
std::pmr::vector<std::pmr::string> lines_of(std::string_view text) {
    std::pmr::vector<std::pmr::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0) {
            lines.emplace_back(text.substr(0, end));
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything else: the simulator's own data, the desktop's libraries and every thread
    // they start stay out of the device heap; only the firmware's code takes from it.
    korva::set_default_heap_route(korva::HeapRoute::Process);
    std::pmr::set_default_resource(host_memory());

    set_program_name(argv[0]);
    std::pmr::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = parse_sim_options(arguments);
    if (parsed.is_err()) {
        std::fprintf(stderr, "%s\n", parsed.error().c_str());
        return refused;
    }
    static const SimOptions options = parsed.value();
    if (options.help) {
        std::printf("usage: %s ", name());
        std::fwrite(sim_usage().data(), 1, sim_usage().size(), stdout);
        return 0;
    }

    TouchScript script;
    if (!options.script.empty()) {
        std::optional<std::pmr::string> source = read_file(options.script);
        if (!source) {
            return refused;
        }
        auto read = parse_touch_script(*source);
        if (read.is_err()) {
            std::fprintf(stderr, "%s: %s: %s\n", name(), std::pmr::string(options.script).c_str(),
                         read.error().message.c_str());
            return refused;
        }
        script = std::move(read.value());
    }

    const bool window = options.mode == SimOptions::Mode::Interactive ||
                        (options.mode == SimOptions::Mode::Auto && SdlDisplay::available());
    // Never destroyed: the run ends by leaving the process, and when the display server goes
    // away, the exit that Xlib calls must not tear a window down over a dead connection.
    SdlDisplay* display = nullptr;
    if (window) {
        if (!SdlDisplay::available()) {
            std::fprintf(stderr,
                         "%s: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
                         "not set); use --headless\n",
                         name());
            return refused;
        }
        display = new SdlDisplay(options.zoom, options.show_dirty, KORVA_APPLICATION_TITLE);
        if (!display->opened()) {
            std::fprintf(stderr, "%s: no window could be opened (%s); use --headless\n", name(),
                         std::pmr::string(display->open_error()).c_str());
            delete display;
            return refused;
        }
    }

    std::pmr::vector<std::pmr::string> expected_log;
    if (!options.expected_log.empty()) {
        std::optional<std::pmr::string> starts = read_file(options.expected_log);
        if (!starts) {
            return refused;
        }
        expected_log = lines_of(*starts);
    }

    SimulatedBoard& board = simulated_board();
    board.start_counter_at(options.start_counter);
    if (options.heap_limit) {
        board.limit_heap(*options.heap_limit);
    }
    board.set_full_frames(options.full_frames);
    static Simulator simulator(board, options, std::move(script), display);
    simulator.expect_log_records(std::move(expected_log));
    board.set_pass_observer(&simulator);
    korva::set_fatal_handler(&fatal_handler);

    // From here on this thread runs the firmware, and allocates as the firmware does.
    const korva::HeapRouteScope firmware(korva::HeapRoute::Seam);
    run_application();
    // The entry never returns while the panel runs.
    return 1;
}
