// EmulatorRun: what the emulated firmware does around the board's own event loop, the
// headless simulator's run on the target. At the end of every loop pass it moves the virtual
// clock on by the pass step, signals the vertical blanking, plays the touch script's next
// sample into the touch controller, writes screenshots to host files, checks log expectations
// and counts the figures; after the script it prints the figures, the heap's as the 32-bit
// target has them, and ends the run through semihosting.
//
// Exit status as the simulator's: 0 after the script, 1 after a fatal error, a failed
// expect-log or a screenshot that could not be written.
#pragma once

#include "board/mps2_an500/emulated_board.h"
#include "board/mps2_an500/emulator_options.h"
#include "board/mps2_an500/semihosting.h"
#include "board/simulator/script_player.h"
#include "board/simulator/sim_stats.h"

#include <optional>

namespace korva::mps2_an500 {

class EmulatorRun final : public sim::PassObserver, private sim::ScriptActions {
public:
    EmulatorRun(EmulatedBoard& board, const EmulatorOptions& options, sim::TouchScript script);

    void on_pass(const PhysicalRegion* drawn) override;

    // Prints (and writes) the figures, then ends the run with this status.
    [[noreturn]] void finish(std::uint32_t status);

private:
    void screenshot(const sim::ScriptCommand& command) override;
    void expect_log(const sim::ScriptCommand& command) override;
    std::uint64_t now_ms() const;
    void log_pass(const PhysicalRegion* drawn);

    EmulatedBoard& board_;
    const EmulatorOptions& options_;
    sim::ScriptPlayer player_;
    sim::SimStats stats_;
    std::optional<semihosting::HostFile> pass_log_;
};

// Writes "korva-emulator: " and the pieces as one console line.
void say(std::initializer_list<std::string_view> pieces);

} // namespace korva::mps2_an500
