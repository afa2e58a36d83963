/*
 * Turns script text into commands and back. The reader goes line by line: it looks the first word
 * up in the commands table, parses the rest into a ScriptCommand, then checks the command against
 * what it carries from line to line, namely whether the finger is down and how long the waits so
 * far add up to. The first line to fail ends the reading with an error, so a caller gets a fully
 * checked script or none. The writer relies on the same command spellings as the table.
 */
#include "board/simulator/touch_script.h"

#include "board/board_hardware.h"

#include <charconv>
#include <limits>

namespace korva::sim {
namespace {

// The virtual clock counts the board's counter ticks in 64 bits: a script whose waits add up to
// more than this never gets there, and its run would never end.
constexpr uint64_t reachable_ms = UINT64_MAX / (COUNTER_TICKS_PER_SECOND / 1000);
constexpr std::string_view beyond_the_clock =
    "waits of at most 1844674407370955161 milliseconds in all, as far as the virtual clock "
    "reaches";
// Guards the figure spelled out in the message above, which is UINT64_MAX divided by ten ticks a
// millisecond: a different tick rate stops the build until the text is brought into line.
static_assert(reachable_ms == 1844674407370955161u);

// Coordinates far outside any display still parse (fingers and fuzzers go there), but stay
// small enough that the event loop's arithmetic on them cannot overflow.
constexpr int32_t coordinate_limit = 1'000'000;

struct Syntax {
    std::string_view name;
    ScriptCommand::Kind kind;
    std::string_view usage; // what the reader expects, for messages
};

// The usage text follows the word "expected" in error messages. A new command needs a row here and
// a case in parse_arguments, finger_conflict and format_touch_script.
constexpr Syntax commands[] = {
    {"wait", ScriptCommand::Kind::Wait, "`wait MS` with a whole number of milliseconds"},
    {"press", ScriptCommand::Kind::Press, "`press X Y` with two whole numbers"},
    {"move", ScriptCommand::Kind::Move, "`move X Y` with two whole numbers"},
    {"release", ScriptCommand::Kind::Release, "`release` with nothing after it"},
    {"tap", ScriptCommand::Kind::Tap, "`tap X Y` with two whole numbers"},
    {"screenshot", ScriptCommand::Kind::Screenshot,
     "`screenshot FILE.png` with a file name ending in .png"},
    {"expect-log", ScriptCommand::Kind::ExpectLog, "`expect-log TEXT` with the text to find"},
};

// The carriage return counts as blank so that scripts with Windows line endings read the same.
// Newlines need no mention, as the source is already split at them.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits off the first blank-separated word of `text`.
std::string_view take_word(std::string_view& text) {
    text = trim(text);
    size_t end = 0;
    while (end < text.size() && !is_blank(text[end])) {
        ++end;
    }
    std::string_view word = text.substr(0, end);
    // The rest is left trimmed, so callers can test it with empty() to learn whether another word
    // follows. Taking a word from empty text gives an empty word.
    text = trim(text.substr(end));
    return word;
}

template <typename Int>
bool parse_number(std::string_view word, Int& out) {
    if (word.empty()) {
        return false;
    }
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
    // Conversion stops at the first character that does not fit, so the end is compared too:
    // "12px" would otherwise pass as 12. Values too large for the type are refused through the
    // error code.
    return error == std::errc() && end == word.data() + word.size();
}

bool parse_point(std::string_view arguments, ScriptCommand& command) {
    std::string_view x = take_word(arguments);
    std::string_view y = take_word(arguments);
    // Anything left after two words fails, so "10 20 30" is refused. A missing second number
    // arrives as an empty word, which parse_number refuses. The limits themselves are allowed.
    return arguments.empty() && parse_number(x, command.x) && parse_number(y, command.y) &&
           command.x >= -coordinate_limit && command.x <= coordinate_limit &&
           command.y >= -coordinate_limit && command.y <= coordinate_limit;
}

// The command's kind must already be set, as it selects the grammar. On false the command may be
// partly filled in and is to be dropped.
bool parse_arguments(std::string_view arguments, ScriptCommand& command) {
    switch (command.kind) {
    case ScriptCommand::Kind::Wait: {
        std::string_view ms = take_word(arguments);
        return arguments.empty() && parse_number(ms, command.ms);
    }
    case ScriptCommand::Kind::Press:
    case ScriptCommand::Kind::Move:
    case ScriptCommand::Kind::Tap:
        return parse_point(arguments, command);
    case ScriptCommand::Kind::Release:
        return arguments.empty();
    case ScriptCommand::Kind::Screenshot:
        // Screenshots are PNG files, and named so.
        command.text = std::pmr::string(arguments);
        // More than four characters are required, so a bare ".png" is refused. The whole rest of
        // the line is the name, so blanks inside it are kept.
        return arguments.size() > 4 && arguments.ends_with(".png");
    case ScriptCommand::Kind::ExpectLog:
        command.text = std::pmr::string(arguments);
        return !arguments.empty();
    }
    return false;
}

ScriptError error_at(uint32_t line, std::string_view expected, std::string_view got) {
    std::pmr::string message("line ");
    message.append(std::to_string(line)).append(": expected ").append(expected);
    message.append(", got `").append(got).append("`");
    return ScriptError{line, std::move(message)};
}

// The finger's state must allow the command: returns what was expected instead, or nothing.
std::string_view finger_conflict(ScriptCommand::Kind kind, bool finger_down) {
    // A tap needs the finger up just as a press does, since it puts the finger down itself.
    switch (kind) {
    case ScriptCommand::Kind::Press:
    case ScriptCommand::Kind::Tap:
        return finger_down ? "`release` before pressing again" : std::string_view();
    case ScriptCommand::Kind::Move:
    case ScriptCommand::Kind::Release:
        return finger_down ? std::string_view() : "`press X Y` before moving or releasing";
    case ScriptCommand::Kind::Wait:
    case ScriptCommand::Kind::Screenshot:
    case ScriptCommand::Kind::ExpectLog:
        return {};
    }
    return {};
}

} // namespace

Result<TouchScript, ScriptError> parse_touch_script(std::string_view source) {
    TouchScript script;
    bool finger_down = false;
    uint64_t waited_ms = 0;
    uint32_t line_number = 0;
    // The second condition lets an empty source through once as a single blank line, which gives
    // an empty script and no error.
    while (!source.empty() || line_number == 0) {
        ++line_number;
        size_t end = source.find('\n');
        std::string_view line = trim(source.substr(0, end));
        // A last line without a newline is still read: the whole rest is taken and the source
        // becomes empty, which ends the loop.
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        // Only a # at the start of a line makes a comment; in "expect-log job #5" it belongs to
        // the text.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string_view arguments = line;
        std::string_view name = take_word(arguments);
        const Syntax* syntax = nullptr;
        for (const Syntax& candidate : commands) {
            if (candidate.name == name) {
                syntax = &candidate;
            }
        }
        if (syntax == nullptr) {
            return Err(error_at(line_number,
                                "a command (wait, press, move, release, tap, screenshot, "
                                "expect-log) or a # comment",
                                line));
        }
        ScriptCommand command;
        command.kind = syntax->kind;
        command.line = line_number;
        if (!parse_arguments(arguments, command)) {
            return Err(error_at(line_number, syntax->usage, line));
        }
        if (std::string_view conflict = finger_conflict(command.kind, finger_down);
            !conflict.empty()) {
            return Err(error_at(line_number, conflict, line));
        }
        if (command.kind == ScriptCommand::Kind::Wait) {
            // Compares with what is left instead of adding first, because the sum could overflow.
            // waited_ms never exceeds reachable_ms, so the subtraction cannot wrap: with 5 ms
            // left, a wait of 5 is accepted and one of 6 refused.
            if (command.ms > reachable_ms - waited_ms) {
                return Err(error_at(line_number, beyond_the_clock, line));
            }
            waited_ms += command.ms;
        }
        // A tap leaves the state as it was, because the finger is up again afterwards. Nothing
        // checks the state at the end, so a script may finish with the finger down.
        if (command.kind == ScriptCommand::Kind::Press) {
            finger_down = true;
        } else if (command.kind == ScriptCommand::Kind::Release) {
            finger_down = false;
        }
        script.push_back(std::move(command));
    }
    return script;
}

std::pmr::string format_touch_script(const TouchScript& script) {
    std::pmr::string text;
    // Numbers are short enough for the standard string's own buffer: no allocation.
    const auto point = [&text](const ScriptCommand& command) {
        text.append(std::to_string(command.x)).append(" ").append(std::to_string(command.y));
    };
    for (const ScriptCommand& command : script) {
        // File names and log texts are written as they stand, without quoting. They read back
        // unchanged as long as they hold no newline and no blanks at either end, which is true of
        // texts that came from the parser.
        switch (command.kind) {
        case ScriptCommand::Kind::Wait:
            text.append("wait ").append(std::to_string(command.ms));
            break;
        case ScriptCommand::Kind::Press:
            text.append("press ");
            point(command);
            break;
        case ScriptCommand::Kind::Move:
            text.append("move ");
            point(command);
            break;
        case ScriptCommand::Kind::Release:
            text.append("release");
            break;
        case ScriptCommand::Kind::Tap:
            text.append("tap ");
            point(command);
            break;
        case ScriptCommand::Kind::Screenshot:
            text.append("screenshot ").append(command.text);
            break;
        case ScriptCommand::Kind::ExpectLog:
            text.append("expect-log ").append(command.text);
            break;
        }
        text += '\n';
    }
    return text;
}

} // namespace korva::sim
