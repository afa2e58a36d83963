/*
 * Turns one command-line string into EmulatorOptions or the first error met. Words are cut off the
 * front of a shrinking view, a flag and then its value, until an empty word marks the end. File
 * names are views into the caller's text, not copies, so that text must outlive the options.
 */
#include "board/mps2_an500/emulator_options.h"

#include <charconv>

namespace korva::mps2_an500 {
namespace {

// Splits off the next space-separated word.
std::string_view take_word(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    // With no further space find gives npos and the word is all that remains. A space after the
    // word stays for the next call to skip.
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(word.size());
    return word;
}

bool parse_pass_ms(std::string_view word, std::uint32_t& out) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first non-digit, so "10ms" fails because end falls short of the
    // word's end, while "70000" fails the range check. On refusal out keeps its value.
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value == 0 ||
        value > 60'000) {
        return false;
    }
    out = value;
    return true;
}

// The option's file name, or null for an option that names no file.
std::string_view* file_option(EmulatorOptions& options, std::string_view flag) {
    if (flag == "--script") {
        return &options.script;
    }
    if (flag == "--stats-json") {
        return &options.stats_json;
    }
    if (flag == "--pass-log") {
        return &options.pass_log;
    }
    return nullptr;
}

} // namespace

Result<EmulatorOptions, OptionsError> parse_emulator_options(std::string_view command_line) {
    EmulatorOptions options;
    take_word(command_line); // the program
    for (std::string_view flag = take_word(command_line); !flag.empty();
         flag = take_word(command_line)) {
        if (flag == "--full-frames") {
            options.full_frames = true;
            continue;
        }
        // Empty when the flag was the last word; both kinds of value refuse that.
        const std::string_view value = take_word(command_line);
        if (std::string_view* file = file_option(options, flag)) {
            if (value.empty()) {
                return Err(OptionsError{"needs a file name", flag});
            }
            *file = value;
        } else if (flag == "--pass-ms") {
            if (!parse_pass_ms(value, options.pass_ms)) {
                return Err(
                    OptionsError{"needs a whole number of milliseconds from 1 to 60000", flag});
            }
        } else {
            return Err(OptionsError{
                "is not an option (--script, --pass-ms, --stats-json, --pass-log, --full-frames)",
                flag});
        }
    }
    if (options.script.empty()) {
        return Err(OptionsError{"is needed: the emulated run plays a touch script", "--script"});
    }
    return options;
}

} // namespace korva::mps2_an500
