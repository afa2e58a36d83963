/*
 * Feeds small scripts to the touch script parser and compares the outcome with whole command
 * lists, whole error messages or the source text itself. Accepted scripts show how lines are
 * trimmed, numbered and turned into commands. Rejected ones run through one parameterised test, a
 * source and its message per case, covering both the form of a single line and rules that span
 * lines, such as pressing before moving. A last test formats parsed commands and expects the text
 * they came from.
 */
#include "board/simulator/touch_script.h"

#include <gtest/gtest.h>

namespace korva::sim {
namespace {

using Kind = ScriptCommand::Kind;

TEST(TouchScriptTest, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    // The source mixes the forms a line may take: a comment, a blank line, spaces around a
    // command, a carriage return before the newline, a file name with a space in it, and a last
    // line without a newline. None of these may end up in a command's fields.
    auto script = parse_touch_script("# the home page\n"
                                     "\n"
                                     "wait 250\n"
                                     "  press 10 20  \n"
                                     "move -5 300\r\n"
                                     "release\n"
                                     "tap 479 271\n"
                                     "screenshot out/home page.png\n"
                                     "expect-log Korva: long changed callback chain detected");
    ASSERT_TRUE(script.is_ok()) << script.error().message;
    const TouchScript expected = {
        {.kind = Kind::Wait, .line = 3, .ms = 250},
        {.kind = Kind::Press, .line = 4, .x = 10, .y = 20},
        {.kind = Kind::Move, .line = 5, .x = -5, .y = 300},
        {.kind = Kind::Release, .line = 6},
        {.kind = Kind::Tap, .line = 7, .x = 479, .y = 271},
        {.kind = Kind::Screenshot, .line = 8, .text = "out/home page.png"},
        {.kind = Kind::ExpectLog, .line = 9, .text = "Korva: long changed callback chain detected"},
    };
    EXPECT_EQ(script.value(), expected);
}

TEST(TouchScriptTest, AnEmptyScriptHasNoCommands) {
    for (const char* source : {"", "\n\n", "# nothing\n   \n"}) {
        auto script = parse_touch_script(source);
        ASSERT_TRUE(script.is_ok()) << source;
        EXPECT_TRUE(script.value().empty());
    }
}

// One rejected script with the complete message it must produce, line number and echoed command
// included.
struct BadLine {
    const char* source;
    const char* message;
};

class TouchScriptErrorTest : public testing::TestWithParam<BadLine> {};

TEST_P(TouchScriptErrorTest, NamesTheLineAndWhatWasExpected) {
    auto script = parse_touch_script(GetParam().source);
    ASSERT_TRUE(script.is_err());
    // The whole message is compared, so rewording an error in the parser means changing the cases
    // below as well.
    EXPECT_EQ(script.error().message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, TouchScriptErrorTest,
    testing::Values(
        BadLine{"wait 10\npress 10", "line 2: expected `press X Y` with two whole numbers, got "
                                     "`press 10`"},
        BadLine{"wait ten", "line 1: expected `wait MS` with a whole number of milliseconds, got "
                            "`wait ten`"},
        BadLine{"wait -3", "line 1: expected `wait MS` with a whole number of milliseconds, got "
                           "`wait -3`"},
        BadLine{"wait 18446744073709551615",
                "line 1: expected waits of at most 1844674407370955161 milliseconds in all, as "
                "far as the virtual clock reaches, got `wait 18446744073709551615`"},
        BadLine{"wait 1844674407370955161\n# the clock ends here\nwait 1",
                "line 3: expected waits of at most 1844674407370955161 milliseconds in all, as "
                "far as the virtual clock reaches, got `wait 1`"},
        BadLine{"tap 1 2 3", "line 1: expected `tap X Y` with two whole numbers, got `tap 1 2 3`"},
        BadLine{"tap 1.5 2", "line 1: expected `tap X Y` with two whole numbers, got `tap 1.5 2`"},
        BadLine{"tap 99999999999 2", "line 1: expected `tap X Y` with two whole numbers, got "
                                     "`tap 99999999999 2`"},
        BadLine{"press 1 2\nrelease now",
                "line 2: expected `release` with nothing after it, got `release now`"},
        BadLine{"screenshot", "line 1: expected `screenshot FILE.png` with a file name ending in "
                              ".png, got `screenshot`"},
        BadLine{"wait 10\nscreenshot home.jpg", "line 2: expected `screenshot FILE.png` with a "
                                                "file name ending in .png, got `screenshot "
                                                "home.jpg`"},
        BadLine{"screenshot home", "line 1: expected `screenshot FILE.png` with a file name ending "
                                   "in .png, got `screenshot home`"},
        BadLine{"screenshot .png", "line 1: expected `screenshot FILE.png` with a file name ending "
                                   "in .png, got `screenshot .png`"},
        BadLine{"expect-log   ", "line 1: expected `expect-log TEXT` with the text to find, got "
                                 "`expect-log`"},
        BadLine{"\n\nclick 1 2", "line 3: expected a command (wait, press, move, release, tap, "
                                 "screenshot, expect-log) or a # comment, got `click 1 2`"},
        BadLine{"move 1 2", "line 1: expected `press X Y` before moving or releasing, got "
                            "`move 1 2`"},
        BadLine{"release", "line 1: expected `press X Y` before moving or releasing, got "
                           "`release`"},
        BadLine{"press 1 2\ntap 3 4",
                "line 2: expected `release` before pressing again, got `tap 3 4`"}));

// The comparison is made on text, so the source has to be in the formatter's own layout: single
// spaces, no comments or blank lines, and a newline after every command, the last included.
TEST(TouchScriptTest, FormattedScriptsReadBackToTheSameCommands) {
    const char* source = "wait 40\npress 1 2\nmove 3 -4\nrelease\ntap 5 6\nscreenshot a.png\n"
                         "expect-log hello world\n";
    auto script = parse_touch_script(source);
    ASSERT_TRUE(script.is_ok());
    EXPECT_EQ(format_touch_script(script.value()), source);
}

} // namespace
} // namespace korva::sim
