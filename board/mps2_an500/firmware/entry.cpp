// The emulated firmware's entry: it reads the command line and the touch script from the host
// before anything touches the runtime (a malformed script stops the run with status 2 before
// it starts, as in the simulator), sets up the run around the event loop, and hands over to the
// application entry, which runs the board's `init` and event loop exactly as the firmware does.
#include "board/cortex_m7/firmware_entry.h"
#include "board/mps2_an500/emulator_run.h"
#include "board/mps2_an500/firmware/memory_blocks.h"
#include "board/mps2_an500/semihosting.h"
#include "board/simulator/sim_application.h"

#include <array>

namespace korva::cortex_m7 {
namespace {

using namespace mps2_an500;

// Status for a command line or script refused before the run started.
constexpr std::uint32_t refused = 2;

[[noreturn]] void refuse(std::initializer_list<std::string_view> pieces) {
    say(pieces);
    semihosting::exit(refused);
}

EmulatorOptions read_options() {
    static std::array<char, 1024> command_line;
    auto options = parse_emulator_options(semihosting::command_line(command_line));
    if (options.is_err()) {
        refuse({options.error().word, " ", options.error().message});
    }
    return options.value();
}

std::pmr::string read_script(std::string_view path) {
    const std::optional<semihosting::HostFile> file =
        semihosting::open_file(path, semihosting::FileMode::ReadBinary);
    const std::optional<std::size_t> length = file ? semihosting::file_length(*file) : std::nullopt;
    if (!length) {
        refuse({"cannot read ", path});
    }
    std::pmr::string source(*length, '\0');
    const bool read = semihosting::read_file(
        *file, {reinterpret_cast<std::uint8_t*>(source.data()), source.size()});
    if (!semihosting::close_file(*file) || !read) {
        refuse({"cannot read ", path});
    }
    return source;
}

} // namespace

void firmware_entry() {
    // Before anything else: the run's own data stays out of the board's heap.
    std::pmr::set_default_resource(&emulator_memory());
    static const EmulatorOptions options = read_options();
    auto script = sim::parse_touch_script(read_script(options.script));
    if (script.is_err()) {
        refuse({options.script, ": ", script.error().message});
    }
    // The entry never returns, so the run lives as long as the firmware.
    EmulatedBoard& board = emulated_board();
    board.set_full_frames(options.full_frames);
    EmulatorRun run(board, options, std::move(script.value()));
    board.set_pass_observer(&run);
    sim::run_application();
}

} // namespace korva::cortex_m7
