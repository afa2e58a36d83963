// Random bytes into the simulator's touch script reader. A script is either refused with the
// line and what was expected there, or read; a script that was read writes back to text that
// reads as the same commands, and plays into the simulated touch controller pass by pass with
// every touch on the panel, whatever its coordinates and waits.
#include "board/simulator/script_player.h"
#include "board/simulator/simulated_board.h"
#include "board/simulator/touch_script.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korva::sim {
namespace {

class NoActions final : public ScriptActions {
public:
    void screenshot(const ScriptCommand&) override {}
    void expect_log(const ScriptCommand&) override {}
};

TouchScript without_lines(TouchScript script) {
    for (ScriptCommand& command : script) {
        command.line = 0;
    }
    return script;
}

// Plays the script for a bounded number of passes of 10 ms: waits may be longer than any run.
void play(const TouchScript& script) {
    static SimulatedMemory memory; // large: static storage
    static SimulatedBoard board(memory.blocks(), nullptr);
    board.set_echo_log(false);
    if (!board.brought_up()) {
        board.bring_up();
    }
    NoActions actions;
    ScriptPlayer player(script);
    for (std::uint64_t pass = 0; pass < 4 * script.size() + 8 && !player.finished(); ++pass) {
        const TouchSample finger = player.next_pass(pass * 10, actions);
        if (finger.touched) {
            board.touch(finger.x, finger.y);
            const TouchPoint point = board.get_touch().unwrap();
            // Transposed axes, never beyond the panel.
            FUZZ_CHECK(point.y < DISPLAY_WIDTH && point.x < DISPLAY_HEIGHT);
        } else {
            board.lift();
        }
        FUZZ_CHECK(board.detect_touch().unwrap() == (finger.touched ? 1 : 0));
    }
}

} // namespace
} // namespace korva::sim

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korva::sim;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    auto read = parse_touch_script(source);
    if (read.is_err()) {
        const ScriptError& error = read.error();
        FUZZ_CHECK(error.line >= 1);
        FUZZ_CHECK(error.message.starts_with("line " + std::to_string(error.line) + ": expected "));
        return 0;
    }
    const TouchScript& script = read.value();
    auto again = parse_touch_script(format_touch_script(script));
    FUZZ_CHECK(again.is_ok());
    FUZZ_CHECK(without_lines(again.value()) == without_lines(script));
    play(script);
    return 0;
}
