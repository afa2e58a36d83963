// Runs the simulator program headless, as people and scripts do, with the stand-in panel.
#include "board/simulator/png_rgb565.h"
#include "support/sim_process.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace korva::sim {
namespace {

namespace fs = std::filesystem;
using testing::SimRun;

// gtest builds a new fixture for each test, and with it a new SimProcess. Files given to write are
// named without a folder on the command line of run, and screenshot looks in sim.directory(), so
// the three work in one folder until a test calls set_directory.
class SimulatorRunTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text) { sim.write(name, text); }
    SimRun run(const std::string& arguments) { return sim.run(arguments); }

    // A missing or unreadable image is recorded as a failure and replaced by an empty one, so the
    // test goes on; check the size before reading pixels by position. ASSERT cannot be used here,
    // as it returns no value.
    Rgb565Image screenshot(const std::string& name) {
        std::optional<Rgb565Image> image = read_png_rgb565((sim.directory() / name).string());
        EXPECT_TRUE(image.has_value()) << name;
        return image.value_or(Rgb565Image{});
    }

    testing::SimProcess sim{KORVA_STAND_IN_SIM};
};

// Status 0 also means that expect-log held. The tap at 240,136 is the middle of the 480 by 272
// display.
TEST_F(SimulatorRunTest, ATapReachesTheTouchAreaAndTheFrameIsWrittenToPng) {
    write("tap.txt", "wait 100\nscreenshot before.png\ntap 240 136\nwait 50\n"
                     "screenshot after.png\nexpect-log stand-in panel: clicked 1\n");
    const SimRun result = run("--headless --script tap.txt");
    ASSERT_EQ(result.status, 0) << result.output;
    const Rgb565Image before = screenshot("before.png");
    const Rgb565Image after = screenshot("after.png");
    ASSERT_EQ(before.width, 480u);
    ASSERT_EQ(before.height, 272u);
    // The button under the finger changed colour; the page around it did not.
    EXPECT_NE(before.at(240, 136).value, after.at(240, 136).value);
    EXPECT_EQ(before.at(10, 10).value, after.at(10, 10).value);
}

// A script that cannot be parsed ends with status 2, a run whose expectation fails with status 1.
// Script lines count from 1.
TEST_F(SimulatorRunTest, AScreenshotNotNamedPngIsAMalformedLine) {
    write("jpeg.txt", "wait 100\nscreenshot home.jpg\n");
    const SimRun result = run("--headless --script jpeg.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find("jpeg.txt: line 2: expected `screenshot FILE.png` with a file "
                                 "name ending in .png, got `screenshot home.jpg`"),
              std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(sim.directory() / "home.jpg"));
}

// A tap at 10,10 lies outside the button, so the record is never logged and the third line fails.
TEST_F(SimulatorRunTest, AFailedExpectationEndsTheRunWithItsMessage) {
    write("expect.txt", "tap 10 10\nwait 30\nexpect-log stand-in panel: clicked 1\n");
    const SimRun result = run("--headless --script expect.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("line 3: expect-log: no log record contains \"stand-in panel: "
                                 "clicked 1\""),
              std::string::npos)
        << result.output;
}

// The screenshot stands after the bad line, so its file would appear if that line were merely
// skipped.
TEST_F(SimulatorRunTest, AMalformedLineStopsTheRunBeforeItStarts) {
    write("bad.txt", "wait 10\ntap 240\nscreenshot never.png\n");
    const SimRun result = run("--headless --script bad.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find("bad.txt: line 2: expected `tap X Y` with two whole numbers, got "
                                 "`tap 240`"),
              std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(sim.directory() / "never.png"));
}

TEST_F(SimulatorRunTest, StatsNameEveryFigure) {
    const SimRun result = run("--headless --run-ms 200 --stats --stats-json stats.json");
    ASSERT_EQ(result.status, 0) << result.output;
    // 200 ms make 20 passes of 10 ms each. Names that end in a space have values that vary with
    // what the panel does, so only the name is looked for.
    for (const char* figure : {"passes 20", "frames_drawn ", "pixels_redrawn ", "heap_current ",
                               "heap_peak ", "heap_limit 204800", "largest_free_block "}) {
        EXPECT_NE(result.output.find(figure), std::string::npos) << figure << "\n" << result.output;
    }
    const std::string json = sim.read("stats.json");
    EXPECT_NE(json.find("\"heap_peak\": "), std::string::npos) << json;
    // A run without visits has no soak figures.
    for (const char* figure : {"counter_wraps", "visits", "heap_baseline"}) {
        EXPECT_EQ(result.output.find(figure), std::string::npos) << figure << "\n" << result.output;
        EXPECT_EQ(json.find(figure), std::string::npos) << figure << "\n" << json;
    }
}

// The heap by owner, at the peak and at the end, adds up to the heap's own figures.
TEST_F(SimulatorRunTest, TheHeapByOwnerAddsUpToTheHeap) {
    const SimRun result = run("--headless --run-ms 200 --stats --stats-json stats.json");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("heap by owner"), std::string::npos) << result.output;
    const std::string json = sim.read("stats.json");
    // Cuts out a value as text. For "heap_peak": 40960, the key has 9 characters and its quotes,
    // colon and space make 4, so the value starts 13 past the match and ends before the next comma
    // or brace. This suits plain numbers, not nested objects.
    const auto figure = [&](const std::string& key, std::size_t from = 0) {
        const std::size_t at = json.find("\"" + key + "\": ", from);
        EXPECT_NE(at, std::string::npos) << key << "\n" << json;
        return at == std::string::npos
                   ? std::string()
                   : json.substr(at + key.size() + 4,
                                 json.find_first_of(",}", at) - at - key.size() - 4);
    };
    const std::size_t owners = json.find("\"heap_owners\"");
    ASSERT_NE(owners, std::string::npos) << json;
    // The key "used" occurs in both sections, so the search starts at the section's own name.
    EXPECT_EQ(figure("used", json.find("\"at_peak\"", owners)), figure("heap_peak"));
    EXPECT_EQ(figure("used", json.find("\"at_end\"", owners)), figure("heap_current"));
}

TEST_F(SimulatorRunTest, ARecordedSessionReplaysToTheSameScreenshots) {
    write("session.txt", "wait 40\npress 200 120\nwait 30\nmove 210 125\nwait 20\nrelease\n"
                         "wait 30\nscreenshot one.png\ntap 250 140\nwait 60\nscreenshot two.png\n");
    ASSERT_EQ(run("--headless --script session.txt --record recorded.txt").status, 0);
    const fs::path original = sim.directory();
    // The replay gets its own folder, because the recording asks for the same screenshot names and
    // would overwrite the first run's files.
    fs::create_directories(original / "replay");
    fs::copy_file(original / "recorded.txt", original / "replay" / "recorded.txt");
    sim.set_directory(original / "replay");
    const SimRun replay = run("--headless --script recorded.txt");
    ASSERT_EQ(replay.status, 0) << replay.output;
    for (const char* name : {"one.png", "two.png"}) {
        sim.set_directory(original);
        const Rgb565Image first = screenshot(name);
        sim.set_directory(original / "replay");
        const Rgb565Image second = screenshot(name);
        EXPECT_EQ(first.pixels, second.pixels) << name;
    }
}

TEST_F(SimulatorRunTest, TheSimulatorsOwnRecordsStayOutOfThePanelsHeap) {
    // The stand-in panel needs under 5 KiB; the records of a few hundred visits, the pass log
    // and the recording take several times that, and none of it may come from the device heap.
    write("visit.txt", "wait 20\ntap 240 136\nwait 50\nscreenshot visit.png\n");
    // Part of a record is enough to match, so this one line covers clicked 1, clicked 2 and so on.
    write("expected.txt", "stand-in panel: clicked \n");
    const SimRun result = run("--headless --script visit.txt --expected-log expected.txt "
                              "--visit-every 1000 --run-ms 300000 --heap-limit 8192 "
                              "--visit-log visits.txt --pass-log passes.txt --record rec.txt "
                              "--stats-json stats.json");
    ASSERT_EQ(result.status, 0) << result.output;
    std::istringstream visits(sim.read("visits.txt"));
    std::string line;
    int lines = 0;
    while (std::getline(visits, line)) {
        ++lines;
    }
    // 300000 ms with a visit every 1000 ms is 300 visits; the log has one line more.
    EXPECT_EQ(lines, 301);
    // Each of these files alone is larger than the 8192-byte heap limit, yet the run ended with
    // status 0, so their contents cannot have been gathered there.
    EXPECT_GT(sim.read("rec.txt").size(), 8192u);
    EXPECT_GT(sim.read("passes.txt").size(), 8192u);
}

TEST_F(SimulatorRunTest, ALogRecordNotExpectedEndsTheRun) {
    write("tap.txt", "wait 50\ntap 240 136\nwait 50\n");
    // None of these lines fits the record. An empty text is contained in any record, so the blank
    // line must not count as an expectation, or the run would pass.
    write("expected.txt", "Korva: \n\nsomething else\n");
    const SimRun result = run("--headless --script tap.txt --expected-log expected.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(": unexpected log record \"stand-in panel: clicked 1\""),
              std::string::npos)
        << result.output;
    // The same record passes now, though the expected line stops before the number.
    write("expected.txt", "stand-in panel: clicked\n");
    EXPECT_EQ(run("--headless --script tap.txt --expected-log expected.txt").status, 0);
}

// A pass-log line split into its columns.
struct LoggedPass {
    std::uint64_t pass = 0;
    bool touched = false;
    // Empty for a pass that drew no frame, written as - in the log.
    std::optional<std::uint64_t> pixels;
    std::uint64_t heap_current = 0;
    std::uint64_t heap_peak = 0;
    std::string labels;
};

std::vector<LoggedPass> read_pass_log(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(line.rfind("# pass ms touch pixels", 0), 0u) << line;
    std::vector<LoggedPass> passes;
    while (std::getline(in, line)) {
        std::istringstream columns(line);
        LoggedPass logged;
        std::string ms, touch, pixels, largest_free;
        columns >> logged.pass >> ms >> touch >> pixels >> logged.heap_current >>
            logged.heap_peak >> largest_free >> logged.labels;
        logged.touched = touch == "down";
        // std::stoull throws on text that is not a number, so the dash must be sorted out first.
        if (pixels != "-") {
            logged.pixels = std::stoull(pixels);
        }
        passes.push_back(logged);
    }
    return passes;
}

TEST_F(SimulatorRunTest, ThePassLogShowsEachTapAndTheFrameOfThePassAfterItsRelease) {
    write("taps.txt", "wait 100\ntap 240 136\nwait 100\ntap 240 136\nwait 100\n"
                      "tap 240 136\nwait 100\nscreenshot end.png\n");
    ASSERT_EQ(run("--headless --script taps.txt --pass-log passes.txt").status, 0);
    const std::vector<LoggedPass> passes = read_pass_log(sim.directory() / "passes.txt");
    ASSERT_FALSE(passes.empty());
    std::vector<std::uint64_t> frames;
    int releases = 0;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].pass, i + 1);
        EXPECT_GE(passes[i].heap_peak, passes[i].heap_current);
        if (passes[i].pixels) {
            frames.push_back(*passes[i].pixels);
        }
        // A release is a pass with the finger up right after one with it down; i > 0 keeps the
        // look back in range.
        if (i > 0 && passes[i - 1].touched && !passes[i].touched) {
            ++releases;
            ASSERT_LT(i + 1, passes.size());
            EXPECT_TRUE(passes[i + 1].pixels.has_value()) << "no frame after pass " << i + 1;
        }
    }
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(passes.back().labels, "end.png");
    // The first frame draws everything; the later ones only the button, once both buffers hold
    // the page.
    ASSERT_EQ(frames.size(), 4u);
    // 480 x 272 = 130560 pixels. The four frames are this one and one for each of the three
    // releases, so a press alone draws none.
    EXPECT_EQ(frames.front(), 480u * 272u);
    EXPECT_LT(frames.back(), 480u * 272u);
}

// The same taps give the same four frames as without the option; only the pixels of each change.
TEST_F(SimulatorRunTest, FullFramesDrawTheWholeDisplayEveryTime) {
    write("taps.txt", "wait 100\ntap 240 136\nwait 100\ntap 240 136\nwait 100\n"
                      "tap 240 136\nwait 100\n");
    ASSERT_EQ(run("--headless --script taps.txt --pass-log passes.txt --full-frames").status, 0);
    int frames = 0;
    for (const LoggedPass& logged : read_pass_log(sim.directory() / "passes.txt")) {
        if (logged.pixels) {
            ++frames;
            EXPECT_EQ(*logged.pixels, 480u * 272u) << "pass " << logged.pass;
        }
    }
    // Without this count the loop would also pass on a log that has no frames.
    EXPECT_EQ(frames, 4);
}

TEST_F(SimulatorRunTest, HelpListsTheOptionsAndTheWindowsKeys) {
    const SimRun result = run("--help");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.rfind("usage: korva-stand-in-sim [options]\n", 0), 0U) << result.output;
    // The line break and spaces around S, D and F tie them to their place in the key list, as a
    // bare letter could be found anywhere.
    for (const char* entry :
         {"--pass-ms N", "Keys in the window", "\n  S  ", "\n  D  ", "\n  F  "}) {
        EXPECT_NE(result.output.find(entry), std::string::npos) << entry << "\n" << result.output;
    }
}

// Calls sim.run directly, because the fixture's run takes no second argument. env removes the
// variables so that the result does not depend on the desktop the test runs on.
TEST_F(SimulatorRunTest, AWindowWithoutADisplayIsRefusedInOneLine) {
    const SimRun result =
        sim.run("--interactive", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(result.status, 2);
    // Under the program's own name: this is the stand-in panel's simulator.
    EXPECT_EQ(result.output, "korva-stand-in-sim: no display to open a window on (DISPLAY and "
                             "WAYLAND_DISPLAY are not set); use --headless\n");
}

} // namespace
} // namespace korva::sim
