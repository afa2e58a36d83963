// Touch scripts: what a finger does on the simulated panel, one command per line.
//
//   # a comment            wait MS           press X Y        move X Y
//   release                tap X Y           screenshot FILE.png
//   expect-log TEXT
//
// Coordinates are display pixels; times are milliseconds of the simulator's virtual clock.
// A script is read whole before the run starts, so a malformed line never stops a run halfway:
// the reader names the line and what it expected there.
#pragma once

#include "core/base/result.h"

#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace korva::sim {

struct ScriptCommand {
    enum class Kind : uint8_t { Wait, Press, Move, Release, Tap, Screenshot, ExpectLog };

    Kind kind = Kind::Wait;
    uint32_t line = 0; // 1-based line of the script, for messages
    int32_t x = 0;     // press, move, tap
    int32_t y = 0;
    uint64_t ms = 0;       // wait
    std::pmr::string text; // screenshot file, expected log text

    bool operator==(const ScriptCommand&) const = default;
};

struct ScriptError {
    uint32_t line = 0;
    std::pmr::string
        message; // "line 3: expected `press X Y` with two whole numbers, got `press 10`"

    bool operator==(const ScriptError&) const = default;
};

// In the default memory resource, which the simulator makes its host memory (host_memory.h) and
// the emulated board a block of its own: a script and its messages are read before the board's
// heap exists and stay out of it.
using TouchScript = std::pmr::vector<ScriptCommand>;

// Reads a whole script. Besides the syntax it checks that the finger's story makes sense: a
// `move` or `release` needs the finger down, a `press` or `tap` needs it up.
Result<TouchScript, ScriptError> parse_touch_script(std::string_view source);

// Writes commands back as script text, one per line; reading the text gives the same commands
// (apart from their line numbers). The text is in host memory, like the script.
std::pmr::string format_touch_script(const TouchScript& script);

} // namespace korva::sim
