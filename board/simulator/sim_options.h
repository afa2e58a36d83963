// The simulator's command line.
#pragma once

#include "core/base/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korva::sim {

struct SimOptions {
    enum class Mode : uint8_t {
        Auto,        // a window when a display exists, otherwise headless
        Interactive, // an SDL window, the mouse as the finger, real time
        Headless,    // virtual time, driven by a script
    };

    Mode mode = Mode::Auto;
    uint32_t zoom = 2;
    uint32_t pass_ms = 10;
    // File names point into the command line, which outlives the run.
    std::string_view script;        // touch script to play (headless)
    std::optional<uint64_t> run_ms; // stop after this much virtual time
    bool stats = false;             // print the figures at the end
    std::string_view stats_json;    // write the figures as one JSON object
    std::string_view record;        // write the session as a touch script
    std::string_view pass_log;      // write one line per loop pass: touch, frame, heap, labels
    bool full_frames = false;       // draw every frame whole, as into a buffer of unknown content
    bool show_dirty = false;        // outline each frame's redrawn region in the window
    bool help = false;

    // Soak runs: a visitor at intervals over a long stretch of virtual time.
    std::uint32_t start_counter = 0;        // the 32-bit counter's value at start
    std::optional<uint64_t> visit_every_ms; // play the script again at this interval
    std::optional<uint32_t> idle_pass_ms;   // the pass step between visits
    bool steady_heap = false;               // every visit finds the heap at its baseline
    std::string_view visit_log;             // write the heap at each visit's start
    std::string_view expected_log;          // the starts of the log records allowed
    std::optional<std::size_t> heap_limit;  // a heap block of this many bytes
};

// Reads the arguments after the program name; the error is one line for standard error.
Result<SimOptions, std::string> parse_sim_options(std::span<const std::string_view> arguments);

// What --help prints.
// What --help prints after "usage: " and the program's name.
std::string_view sim_usage();

} // namespace korva::sim
