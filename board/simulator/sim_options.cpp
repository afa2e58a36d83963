/*
 * Turns the command line's words into a SimOptions, or into a single error line at the first word
 * that does not fit. parse_sim_options walks the words once from left to right, and its small
 * lambdas share the loop's index and current flag, so an option that takes a value also steps over
 * it. Options that name a file share one branch through file_option_of; numbers go through
 * parse_number and then a range check. What depends on several options together is checked after
 * the walk, so the order of the flags does not matter. The help text is kept here too, next to the
 * checks it describes.
 */
#include "board/simulator/sim_options.h"

#include "board/simulator/program_name.h"

#include <charconv>

namespace korva::sim {
namespace {

// Accepts a word only when the whole of it is a decimal number that fits Int: std::from_chars
// skips no spaces and takes no plus sign, and reports a value too large for the type as an error.
// "12ms" stops at the "m", so `end` falls short of the word's end and the answer is false,
// although `out` already holds 12. Callers must therefore not use `out` after a false.
template <typename Int>
bool parse_number(std::string_view word, Int& out) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    return !word.empty() && error == std::errc() && end == word.data() + word.size();
}

// The options that name a file, or nullptr.
std::string_view* file_option_of(SimOptions& options, std::string_view flag) {
    // Handing back the field's address lets the caller do the reading, the empty check and the
    // storing once for all these flags. The pointer leads into `options` and is good only as long
    // as that object is.
    if (flag == "--script") {
        return &options.script;
    }
    if (flag == "--stats-json") {
        return &options.stats_json;
    }
    if (flag == "--record") {
        return &options.record;
    }
    if (flag == "--visit-log") {
        return &options.visit_log;
    }
    if (flag == "--pass-log") {
        return &options.pass_log;
    }
    if (flag == "--expected-log") {
        return &options.expected_log;
    }
    return nullptr;
}

} // namespace

std::string_view sim_usage() {
    // A raw literal, so line breaks and quotes print as they stand; a closing parenthesis directly
    // followed by a double quote would end it early. The text begins right after the opening
    // parenthesis to stay on the line of the program's name. Defaults and limits are written out
    // by hand: a change to SimOptions or to a check below has to be made here as well.
    return R"([options]

Runs the application on a simulated STM32H735G-DK: the same start-up and event loop as the
firmware, over simulated frame buffers, touch controller, 10 kHz counter and 200 KiB heap.

  --headless          no window: virtual time, a fixed step per loop pass (the default when no
                      display is available)
  --interactive       an SDL window with the mouse as the finger, in real time (status 2 when
                      there is no display)
  --zoom N            window pixels per display pixel (default 2)
  --pass-ms N         virtual milliseconds per loop pass when headless (default 10)
  --script FILE       play a touch script, one command per line:
                        wait MS | press X Y | move X Y | release | tap X Y
                        screenshot FILE.png | expect-log TEXT | # comment
                      (coordinates in display pixels; the run ends after the script)
  --run-ms N          stop after N milliseconds of virtual time
  --stats             print passes, frames drawn, pixels redrawn and the heap figures at the end
                      (in a soak run the soak's figures too)
  --stats-json FILE   write the same figures as one JSON object
  --record FILE       write the session as a touch script that replays it headless
  --pass-log FILE     write one line per loop pass: its number and time, whether the finger
                      was down, the pixels of the frame drawn (0 for none), the heap in use at
                      its end, the most in use during it and the largest free block, and the
                      screenshots taken in it (the columns are named in the first line)
  --full-frames       draw every frame whole, as into a buffer of unknown content, instead of
                      only what changed: the cost of whole pages
  --show-dirty        outline each frame's redrawn region in the window from the start (the
                      D key toggles it)

Keys in the window (also in its title):
  S                   write the panel's frame to the next free korva-screenshot-NNN.png in the
                      current folder, exact pixels without the overlays; the path is printed
  D                   toggle the outlines of each frame's redrawn region, fading over a few
                      frames
  F                   toggle the figures overlay: the loop's frames and passes per second, the
                      last frame's redrawn pixels and its pass's time on the host, the heap in
                      use, its peak and the largest free block
  Closing the window ends the run (status 0).

Soak runs (headless):
  --start-counter N   the 32-bit 10 kHz counter's value at start (default 0), to put its wrap
                      (every 2^32 ticks, about 4.97 days) inside a run
  --visit-every MS    play the script again every MS of virtual time, from the start, until
                      --run-ms (which it needs)
  --idle-pass-ms N    virtual milliseconds per pass between visits (default: --pass-ms)
  --steady-heap       from the third visit on, every visit must find the heap in use exactly
                      as the second found it, and the largest free block no smaller
  --visit-log FILE    write the heap figures at the start of every visit, one line each
  --expected-log FILE the starts of the log records the run may write, one per line; any
                      other record ends the run
  --heap-limit BYTES  a heap block of only this many bytes (at most 204800); below the
                      panel's need start-up ends in the fatal "allocation of N bytes failed"
  --help              print this and exit

Every pass checks that the clock has not gone backwards. Exit status: 0 after a clean run, 1
after a fatal error, a failed expect-log or a failed soak check (the message is on standard
error), 2 for a bad command line or a malformed script.
)";
}

// A flag given twice keeps its last value, so "--headless --interactive" ends as Interactive.
// --help does not stop the walk: a bad option after it is still an error. No arguments at all give
// the defaults.
Result<SimOptions, std::string> parse_sim_options(std::span<const std::string_view> arguments) {
    SimOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view flag = arguments[i];
        // Takes the word after the flag and moves `i` onto it, so that the loop does not read it
        // as a flag next. The word is taken whatever it looks like: "--script --stats" names a
        // file called "--stats". At the end of the line `i` stays put and the answer is empty.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= arguments.size()) {
                return std::nullopt;
            }
            return arguments[++i];
        };
        // Serves an absent value and an unfit one alike, since the text says what the flag
        // accepts: "--zoom" alone and "--zoom 17" both end in "--zoom needs a zoom from 1 to 16".
        auto missing = [&](std::string_view what) {
            return Err(std::string(program_name()) + ": " + std::string(flag) + " needs " +
                       std::string(what));
        };
        // A whole number above zero.
        auto number = [&](auto& out) -> bool {
            // The type of `out` sets the upper bound: 4294967296 is refused for a 32-bit field and
            // accepted for a 64-bit one. A tighter limit is up to the caller.
            std::optional<std::string_view> word = value();
            return word && parse_number(*word, out) && out > 0;
        };
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--headless") {
            options.mode = SimOptions::Mode::Headless;
        } else if (flag == "--interactive") {
            options.mode = SimOptions::Mode::Interactive;
        } else if (flag == "--zoom") {
            // The limit is tested after number() has stored the value, so 17 does reach
            // options.zoom, but the error return drops the whole object.
            if (!number(options.zoom) || options.zoom > 16) {
                return missing("a zoom from 1 to 16");
            }
        } else if (flag == "--pass-ms") {
            if (!number(options.pass_ms) || options.pass_ms > 60'000) {
                return missing("a whole number of milliseconds from 1 to 60000");
            }
        } else if (flag == "--run-ms") {
            // Parsed into a plain integer first, because the field is optional and must stay empty
            // unless the flag was given with a good value.
            uint64_t run_ms = 0;
            if (!number(run_ms)) {
                return missing("a whole number of milliseconds above 0");
            }
            options.run_ms = run_ms;
        } else if (std::string_view* file_option = file_option_of(options, flag)) {
            // An empty name is refused because an empty view in these fields means that the option
            // was not given, as the script check after the loop reads it.
            std::optional<std::string_view> file = value();
            if (!file || file->empty()) {
                return missing("a file name");
            }
            *file_option = *file;
        } else if (flag == "--start-counter") {
            // Calls parse_number directly because number() refuses 0, which is a valid start. The
            // field's 32 bits give the upper bound: 4294967295 fits, one more is out of range.
            std::optional<std::string_view> word = value();
            if (!word || !parse_number(*word, options.start_counter)) {
                return missing("a counter value from 0 to 4294967295");
            }
        } else if (flag == "--visit-every") {
            uint64_t every = 0;
            if (!number(every)) {
                return missing("a whole number of milliseconds above 0");
            }
            options.visit_every_ms = every;
        } else if (flag == "--idle-pass-ms") {
            // Left empty without the flag, so that "not given" can be told from a step that
            // happens to equal --pass-ms.
            uint32_t idle = 0;
            if (!number(idle) || idle > 3'600'000) {
                return missing("a whole number of milliseconds from 1 to 3600000");
            }
            options.idle_pass_ms = idle;
        } else if (flag == "--heap-limit") {
            // Only zero and unreadable numbers are refused here; a size above the board's block
            // passes, and SimulatedBoard::limit_heap cuts what it is given to HEAP_BYTES.
            std::size_t limit = 0;
            if (!number(limit)) {
                return missing("a number of bytes above 0");
            }
            options.heap_limit = limit;
        } else if (flag == "--steady-heap") {
            options.steady_heap = true;
        } else if (flag == "--stats") {
            options.stats = true;
        } else if (flag == "--show-dirty") {
            options.show_dirty = true;
        } else if (flag == "--full-frames") {
            options.full_frames = true;
        } else {
            // Plain words end here too: there are no positional arguments, so a script's name
            // without --script is reported as an unknown option.
            return Err(std::string(program_name()) + ": unknown option " + std::string(flag) +
                       " (--help lists them)");
        }
    }
    // Has to wait until all words are read: "--visit-every 1000 --script a.txt --run-ms 5000" is
    // valid though the first flag comes before the two it needs. Testing that run_ms is present is
    // enough, since 0 was refused above.
    if (options.visit_every_ms && (options.script.empty() || !options.run_ms)) {
        return Err(std::string(program_name()) + ": --visit-every needs --script and --run-ms");
    }
    return options;
}

} // namespace korva::sim
