// korva-printer-sim: the printer panel on a simulated STM32H735G-DK. It reads the command line
// and the touch script, sets up the simulated board, and hands over to the application entry,
// which runs the board's `init` and event loop exactly as the firmware does.
#include "board/simulator/host_memory.h"
#include "board/simulator/sim_application.h"
#include "board/simulator/sim_board.h"
#include "board/simulator/sim_options.h"
#include "board/simulator/simulator.h"
#include "board/simulator/touch_script.h"
#include "core/base/fatal.h"

#include <cstdio>
#include <fstream>
#include <memory_resource>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

using namespace korva::sim;

// Status for a command line or script that was refused before the run started.
constexpr int refused = 2;

// A fatal error of the panel goes to the debug channel (echoed on standard error) once, and
// ends the run with status 1.
[[noreturn]] void fatal_handler(const char* message) {
    simulated_board().write_debug_record(message);
    ::_exit(1);
}

std::optional<std::pmr::string> read_file(std::string_view path) {
    std::ifstream in{std::pmr::string(path).c_str(), std::ios::binary};
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return std::pmr::string(contents.str());
}

} // namespace

int main(int argc, char** argv) {
    // Before anything else: the simulator's own data must stay out of the device heap.
    std::pmr::set_default_resource(host_memory());

    std::pmr::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = parse_sim_options(arguments);
    if (parsed.is_err()) {
        std::fprintf(stderr, "%s\n", parsed.error().c_str());
        return refused;
    }
    static const SimOptions options = parsed.value();
    if (options.help) {
        std::fwrite(sim_usage().data(), 1, sim_usage().size(), stdout);
        return 0;
    }

    TouchScript script;
    if (!options.script.empty()) {
        std::optional<std::pmr::string> source = read_file(options.script);
        if (!source) {
            std::fprintf(stderr, "korva-printer-sim: cannot read %s\n",
                         std::pmr::string(options.script).c_str());
            return refused;
        }
        auto read = parse_touch_script(*source);
        if (read.is_err()) {
            std::fprintf(stderr, "korva-printer-sim: %s: %s\n",
                         std::pmr::string(options.script).c_str(), read.error().message.c_str());
            return refused;
        }
        script = std::move(read.value());
    }

    const bool window = options.mode == SimOptions::Mode::Interactive ||
                        (options.mode == SimOptions::Mode::Auto && SdlDisplay::available());
    static std::optional<SdlDisplay> display;
    if (window) {
        display.emplace(options.zoom, options.show_dirty);
        if (!display->opened()) {
            std::fprintf(stderr, "korva-printer-sim: no window could be opened; use --headless\n");
            return refused;
        }
    }

    SimulatedBoard& board = simulated_board();
    board.set_full_frames(options.full_frames);
    static Simulator simulator(board, options, std::move(script), display ? &*display : nullptr);
    board.set_pass_observer(&simulator);
    korva::set_fatal_handler(&fatal_handler);

    run_application();
    // The entry never returns while the panel runs.
    return 1;
}
