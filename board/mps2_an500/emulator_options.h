// The emulated firmware's command line, which QEMU hands over through semihosting:
//
//   korva-emulator --script FILE [--pass-ms N] [--stats-json FILE] [--pass-log FILE]
//                  [--full-frames]
//
// The same options as the headless simulator's: the touch script to play, the virtual
// milliseconds each loop pass advances the clock (default 10), a file for the figures as one
// JSON object, a file with one line per loop pass ("PASS DREW PIXELS LINE": whether the pass
// drew a frame, the pixels of its region, and the script line of the command the script waits on
// during it), and drawing every frame whole instead of only what
// changed. The figures are always printed at the end. Words are separated by spaces, so file
// names have none.
#pragma once

#include "core/base/result.h"

#include <cstdint>
#include <string_view>

namespace korva::mps2_an500 {

struct EmulatorOptions {
    // Point into the command line, which outlives the run.
    std::string_view script;
    std::uint32_t pass_ms = 10;
    std::string_view stats_json;
    std::string_view pass_log;
    bool full_frames = false;
};

// Why a command line was refused: a fixed message and the word it is about.
struct OptionsError {
    std::string_view message; // "needs a file name", "is not an option", ...
    std::string_view word;

    bool operator==(const OptionsError&) const = default;
};

// Reads the whole command line, the program's name first.
Result<EmulatorOptions, OptionsError> parse_emulator_options(std::string_view command_line);

} // namespace korva::mps2_an500
