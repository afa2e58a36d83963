#include "board/simulator/script_player.h"
#include "board/simulator/script_recorder.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace korva::sim {
namespace {

// Lists each action with the time of its pass. The callbacks carry no time, so now has to be set
// before each call to next_pass.
struct RecordedActions final : ScriptActions {
    std::vector<std::string> done;
    uint64_t now = 0;
    void screenshot(const ScriptCommand& command) override {
        done.push_back(std::to_string(now) + " screenshot " + std::string(command.text));
    }
    void expect_log(const ScriptCommand& command) override {
        done.push_back(std::to_string(now) + " expect-log " + std::string(command.text));
    }
};

TouchScript parse(const char* source) {
    auto script = parse_touch_script(source);
    EXPECT_TRUE(script.is_ok()) << script.error().message;
    return script.value();
}

// Runs the player for `passes` passes of `step_ms`, from time 0, and lists each pass's finger.
std::vector<TouchSample> play(ScriptPlayer& player, RecordedActions& actions, int passes,
                              uint64_t step_ms) {
    std::vector<TouchSample> samples;
    for (int pass = 0; pass < passes; ++pass) {
        actions.now = static_cast<uint64_t>(pass) * step_ms;
        samples.push_back(player.next_pass(actions.now, actions));
    }
    return samples;
}

TEST(ScriptPlayerTest, TouchCommandsTakeOnePassAndTapsTwo) {
    ScriptPlayer player(parse("press 1 2\nmove 3 4\nrelease\ntap 5 6"));
    RecordedActions actions;
    // One sample per pass: a release keeps the last position, a tap is down for one pass and up
    // for the next, and the sixth pass, with the script used up, repeats the final sample.
    const std::vector<TouchSample> expected = {{true, 1, 2}, {true, 3, 4},  {false, 3, 4},
                                               {true, 5, 6}, {false, 5, 6}, {false, 5, 6}};
    EXPECT_EQ(play(player, actions, 6, 10), expected);
    EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayerTest, WaitsCountFromThePreviousCommandAndEndInTheFirstPassAtOrAfter) {
    // With a 10 ms step the press falls at 30 ms (25 rounded up to a pass), the release 40 ms
    // later at 70 ms; the screenshot runs in the pass after the release, whose frame shows it.
    ScriptPlayer player(parse("wait 25\npress 7 8\nwait 40\nrelease\nscreenshot a.png"));
    RecordedActions actions;
    std::vector<TouchSample> samples = play(player, actions, 9, 10);
    for (size_t pass = 0; pass < samples.size(); ++pass) {
        // Passes 3 to 6 are 30 to 60 ms: down from the press at 30 until the release at 70.
        bool down = pass >= 3 && pass < 7;
        EXPECT_EQ(samples[pass].touched, down) << "pass " << pass;
    }
    EXPECT_EQ(actions.done, std::vector<std::string>{"80 screenshot a.png"});
}

TEST(ScriptPlayerTest, ActionsTakeNoPassOfTheirOwn) {
    ScriptPlayer player(parse("screenshot start.png\nexpect-log up\ntap 1 1\nwait 400\n"
                              "screenshot a.png\nwait 500\nscreenshot b.png"));
    RecordedActions actions;
    play(player, actions, 100, 10);
    // Both opening actions run at 0 ms, in the same pass as the tap's press. The tap's release
    // falls at 10 ms, so the first wait ends at 10 + 400 = 410 and the second at 410 + 500 = 910.
    const std::vector<std::string> expected = {"0 screenshot start.png", "0 expect-log up",
                                               "410 screenshot a.png", "910 screenshot b.png"};
    EXPECT_EQ(actions.done, expected);
}

TEST(ScriptPlayerTest, NamesTheLineOfTheCommandStillToHappen) {
    // Comments keep their lines, so the lines are the file's.
    ScriptPlayer player(parse("# start\ntap 1 1\nwait 30\n# idle\nwait 20\nscreenshot a.png"));
    RecordedActions actions;
    std::vector<uint32_t> lines;
    for (uint64_t now = 0; now <= 70; now += 10) {
        lines.push_back(player.pending_line());
        player.next_pass(now, actions);
    }
    lines.push_back(player.pending_line());
    // The tap (line 2) takes the passes at 0 and 10; the first wait counts from the release at
    // 10 and ends at 40, the second at 60, where the screenshot follows it.
    const std::vector<uint32_t> expected = {2, 3, 3, 3, 3, 5, 5, 0, 0};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(player.finished());
}

// The reader refuses such a wait; a script made otherwise still must not wrap round to now.
TEST(ScriptPlayerTest, AWaitPastTheEndOfTimeNeverEnds) {
    TouchScript script = parse("press 1 1\nwait 1\nrelease");
    script[1].ms = UINT64_MAX;
    ScriptPlayer player(std::move(script));
    RecordedActions actions;
    EXPECT_TRUE(player.next_pass(5, actions).touched);
    EXPECT_TRUE(player.next_pass(UINT64_MAX - 1, actions).touched);
    EXPECT_FALSE(player.finished());
}

TEST(ScriptRecorderTest, ARecordedRunReplaysToTheSameSamplesInTheSamePasses) {
    // A finger with presses, a drag, holds and a one-pass touch, sampled every 10 ms from 30 ms.
    std::vector<TouchSample> original;
    for (int pass = 0; pass < 60; ++pass) {
        // Down in passes 3 to 11, in pass 20 alone, and in passes 40 to 54. The drag moves x from
        // 105 to 108 over passes 5 to 8, then back to 100 while still down.
        bool down = (pass >= 3 && pass < 12) || pass == 20 || (pass >= 40 && pass < 55);
        original.push_back({down, 100 + (pass >= 5 && pass < 9 ? pass : 0), 50});
    }
    ScriptRecorder recorder;
    for (size_t pass = 0; pass < original.size(); ++pass) {
        recorder.record_pass(30 + pass * 10, original[pass]);
    }
    // The last sample is at 620 ms; the recording is closed one step later, at 630.
    TouchScript recorded = recorder.finish(30 + original.size() * 10);

    // Through text, as a file would carry it.
    ScriptPlayer player(parse(format_touch_script(recorded).c_str()));
    RecordedActions actions;
    for (size_t pass = 0; pass < original.size(); ++pass) {
        TouchSample replayed = player.next_pass(30 + pass * 10, actions);
        EXPECT_EQ(replayed.touched, original[pass].touched) << "pass " << pass;
        // Positions are compared only while the finger is down, since a release in the script
        // carries no coordinates.
        if (original[pass].touched) {
            EXPECT_EQ(replayed, original[pass]) << "pass " << pass;
        }
    }
}

} // namespace
} // namespace korva::sim
