/*
 * Runs command lines through the emulator's option parser and checks the values it reads or the
 * error it returns. A good line yields script, pass step, output files and the frame flag, with
 * defaults for what is left out; a bad one yields a message and the word it concerns. The tests
 * are tables of whole command lines starting with the program's name.
 */
#include "board/mps2_an500/emulator_options.h"

#include <gtest/gtest.h>

namespace korva::mps2_an500 {
namespace {

TEST(EmulatorOptionsTest, ReadsTheScriptThePassStepAndTheFiguresFile) {
    struct Case {
        std::string_view command_line;
        std::string_view script;
        std::uint32_t pass_ms;
        std::string_view stats_json;
    };
    // The first case shows the defaults, a pass step of 10 and no stats file. The last has doubled
    // and trailing spaces, which must not produce empty words, and uses 60000, the largest step
    // accepted.
    for (const Case& c : {
             Case{"korva-emulator --script tour.txt", "tour.txt", 10, ""},
             Case{"korva-emulator --pass-ms 16 --script a/b.txt --stats-json s.json", "a/b.txt", 16,
                  "s.json"},
             Case{"korva-emulator  --script  tour.txt  --pass-ms 60000 ", "tour.txt", 60000, ""},
         }) {
        auto options = parse_emulator_options(c.command_line);
        ASSERT_TRUE(options.is_ok()) << c.command_line << ": " << options.error().message;
        EXPECT_EQ(options.value().script, c.script) << c.command_line;
        EXPECT_EQ(options.value().pass_ms, c.pass_ms) << c.command_line;
        EXPECT_EQ(options.value().stats_json, c.stats_json) << c.command_line;
    }
}

TEST(EmulatorOptionsTest, ReadsThePassLogAndWholeFrames) {
    struct Case {
        std::string_view command_line;
        std::string_view pass_log;
        bool full_frames;
    };
    // The full-frames flag takes no value: in the third case the word after it is still read as an
    // option.
    for (const Case& c : {
             Case{"korva-emulator --script t.txt", "", false},
             Case{"korva-emulator --script t.txt --full-frames", "", true},
             Case{"korva-emulator --full-frames --pass-log p.txt --script t.txt", "p.txt", true},
             Case{"korva-emulator --pass-log p.txt --script t.txt", "p.txt", false},
         }) {
        auto options = parse_emulator_options(c.command_line);
        ASSERT_TRUE(options.is_ok()) << c.command_line << ": " << options.error().message;
        EXPECT_EQ(options.value().script, "t.txt") << c.command_line;
        EXPECT_EQ(options.value().pass_log, c.pass_log) << c.command_line;
        EXPECT_EQ(options.value().full_frames, c.full_frames) << c.command_line;
    }
}

TEST(EmulatorOptionsTest, RefusesWhatItCannotRunWithTheWordItIsAbout) {
    struct Case {
        std::string_view command_line;
        std::string_view word;
    };
    // Covers a missing script, options at the end of the line without their value, an unknown
    // option, and steps just outside 1 to 60000. The step "1O" ends in a letter and must be
    // refused whole, not read as 1.
    for (const Case& c : {
             Case{"", "--script"},
             Case{"korva-emulator", "--script"},
             Case{"korva-emulator --script", "--script"},
             Case{"korva-emulator --script t.txt --stats-json", "--stats-json"},
             Case{"korva-emulator --script t.txt --pass-ms 0", "--pass-ms"},
             Case{"korva-emulator --script t.txt --pass-ms 60001", "--pass-ms"},
             Case{"korva-emulator --script t.txt --pass-ms 1O", "--pass-ms"},
             Case{"korva-emulator --script t.txt --zoom 2", "--zoom"},
             Case{"korva-emulator --script t.txt --pass-log", "--pass-log"},
         }) {
        auto options = parse_emulator_options(c.command_line);
        ASSERT_TRUE(options.is_err()) << c.command_line;
        // For a bad value the error carries the option's name, so 60001 is reported as --pass-ms.
        EXPECT_EQ(options.error().word, c.word) << c.command_line;
        EXPECT_FALSE(options.error().message.empty());
    }
}

} // namespace
} // namespace korva::mps2_an500
