// korva-preview as people run it: following saves of a description in a folder of the test's
// own (headless, in real time), keeping the last good UI under the compiler's messages while a
// save has errors, and showing a described component with the same pixels as the simulator
// with the same descriptions compiled in.
#include "board/simulator/png_rgb565.h"
#include "support/sim_process.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The child gets this process's environment. POSIX leaves the declaration of this variable to the
// program.
extern char** environ;

namespace korva {
namespace {

using sim::Rgb565Image;

// Only a failure waits this long: a build after a save takes a second or two.
constexpr auto patience = std::chrono::seconds(120);

std::string greeting(const std::string& background, const std::string& font_size_property) {
    return "export component Greeting {\n"
           "    property name: string = \"world\";\n"
           "    Window window {\n"
           "        background: " +
           background +
           ";\n"
           "        Text label {\n"
           "            x: 20px;\n"
           "            y: 20px;\n"
           "            text: \"Hello, \" + name;\n"
           "            " +
           font_size_property +
           ": 16px;\n"
           "            color: #473f74;\n"
           "        }\n"
           "    }\n"
           "}\n";
}

// A file that cannot be opened gives an empty string, so the log can be polled before the child
// has created it.
std::string read_file(const std::filesystem::path& path) {
    std::stringstream contents;
    contents << std::ifstream(path).rdbuf();
    return contents.str();
}

// A save as editors make it: the whole text written beside the file, then put in its place.
void save(const std::filesystem::path& path, const std::string& text) {
    // The text is complete and closed before the rename, so a preview that looks at any moment
    // finds the old file or the new one, not half of one. The extra ending also keeps the
    // unfinished file from counting as a description.
    const std::filesystem::path written = path.string() + ".saving";
    std::ofstream(written, std::ios::trunc) << text;
    std::filesystem::rename(written, path);
}

// korva-preview following a description headless, in the background; what it prints goes to
// a file, which the test reads as it grows.
class FollowingPreview {
public:
    FollowingPreview(const std::filesystem::path& folder, const std::string& file)
        : folder_(folder) {
        // These strings are named locals because the argument array below points into them, and
        // they must last until the spawn.
        const std::string description = (folder / file).string();
        const std::string cache = (folder / "cache").string();
        const std::string frame = frame_path().string();
        const std::string log = (folder / "preview.log").string();
        // The program comes first by convention, and the null pointer marks the end for
        // posix_spawn.
        const char* arguments[] = {
            KORVA_PREVIEW, description.c_str(),   "--headless",  "--follow", "--cache",
            cache.c_str(), "--frame-after-build", frame.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions run in the child in this order. Standard output must be the log before
        // standard error is made a copy of it, so that the compiler's messages land in the same
        // file.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // An expectation and not an assertion, because a gtest assertion returns from the function
        // and cannot be used in a constructor.
        EXPECT_EQ(posix_spawn(&child_, KORVA_PREVIEW, &actions, nullptr,
                              const_cast<char* const*>(arguments), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Waiting after the signal reaps the child and makes sure it has stopped writing. The test's
    // preview is destroyed before the fixture removes the folder.
    ~FollowingPreview() {
        if (child_ > 0) {
            ::kill(child_, SIGTERM);
            ::waitpid(child_, nullptr, 0);
        }
    }
    // Copies would signal and wait for the same child twice.
    FollowingPreview(const FollowingPreview&) = delete;
    FollowingPreview& operator=(const FollowingPreview&) = delete;

    // Returns everything printed since the start, so a text found once is found again. Tests
    // therefore wait for messages with a build number.
    std::string output() const { return read_file(folder_ / "preview.log"); }

    // Whether the output came to hold the text before the bound.
    bool wait_for(const std::string& text) const {
        // The steady clock keeps the bound right when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (output().find(text) != std::string::npos) {
                return true;
            }
            int status = 0;
            if (::waitpid(child_, &status, WNOHANG) == child_) {
                // The child has ended. It may have printed the text after the read above, so the
                // log is read once more before giving up.
                return output().find(text) != std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The first frame of the newest build the output reported.
    Rgb565Image frame() const {
        std::optional<Rgb565Image> image = sim::read_png_rgb565(frame_path().string());
        // A missing or unreadable frame fails the test here, and the caller gets an empty image to
        // go on with.
        EXPECT_TRUE(image.has_value());
        return image.value_or(Rgb565Image{});
    }

private:
    std::filesystem::path frame_path() const { return folder_ / "frame.png"; }

    std::filesystem::path folder_;
    // Stays negative until a spawn sets it, so that the destructor has nothing to signal before
    // that.
    pid_t child_ = -1;
};

// A folder for each test, named after the test and the process so that parallel runs do not meet.
class LivePreviewTest : public ::testing::Test {
protected:
    LivePreviewTest()
        : folder_(std::filesystem::path(::testing::TempDir()) /
                  ("korva-preview-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~LivePreviewTest() override {
        // A failed test leaves its folder with the log and frame for inspection. The error code
        // overload keeps a removal problem from throwing out of the destructor.
        if (!HasFailure()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    std::filesystem::path folder_;
};

// Expected colours go through the same reduction to 5, 6 and 5 bits as the frame, since the 8-bit
// values cannot be compared with its pixels directly.
Rgb565Pixel rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Rgb565Pixel::from_rgb(r, g, b);
}

TEST_F(LivePreviewTest, ASavedDescriptionIsTheNextFrame) {
    save(folder_ / "greeting.kui", greeting("#f8fafc", "font_size"));
    const FollowingPreview preview(folder_, "greeting.kui");
    ASSERT_TRUE(preview.wait_for("build 1 shown")) << preview.output();
    // The text starts at 20, 20, so the pixel at 2, 2 shows plain background.
    EXPECT_EQ(preview.frame().at(2, 2).value, rgb(0xf8, 0xfa, 0xfc).value);

    save(folder_ / "greeting.kui", greeting("#fde68a", "font_size"));
    // Waiting for this line before reading matters: the frame file is overwritten by each build,
    // and an earlier read could return the first colour.
    ASSERT_TRUE(preview.wait_for("build 2 shown: new frame")) << preview.output();
    EXPECT_NE(preview.output().find("s after the save ("), std::string::npos);
    EXPECT_EQ(preview.frame().at(2, 2).value, rgb(0xfd, 0xe6, 0x8a).value);
}

TEST_F(LivePreviewTest, ErrorsKeepTheLastGoodUiUnderTheirMessagesUntilFixed) {
    save(folder_ / "greeting.kui", greeting("#f8fafc", "font_size"));
    const FollowingPreview preview(folder_, "greeting.kui");
    ASSERT_TRUE(preview.wait_for("build 1 shown")) << preview.output();
    // Kept in memory, because the next build writes its frame to the same file.
    const Rgb565Image good = preview.frame();

    // The same description with one letter wrong, so any difference in the frame is due to the
    // error panel.
    save(folder_ / "greeting.kui", greeting("#f8fafc", "font_sise"));
    ASSERT_TRUE(preview.wait_for("build 2 has errors")) << preview.output();
    // The compiler's own words on the terminal, with the place and the caret.
    EXPECT_NE(preview.output().find("greeting.kui:9:13: error: unknown property `font_sise` of "
                                    "`Text`; did you mean `font_size`?"),
              std::string::npos)
        << preview.output();
    const Rgb565Image with_errors = preview.frame();
    // The comparison below takes its length from the good frame alone and would read past the end
    // of a smaller one.
    ASSERT_EQ(with_errors.pixels.size(), good.pixels.size());
    // The last good UI above the panel, the panel's text over the dark below.
    const std::size_t panel_top = 272 - 150;
    // Pixels are stored row by row, 480 to a row. The panel covers the lowest 150 of 272 rows, so
    // the first 122 * 480 = 58560 pixels must be unchanged.
    EXPECT_TRUE(std::equal(good.pixels.begin(), good.pixels.begin() + panel_top * 480,
                           with_errors.pixels.begin(),
                           [](Rgb565Pixel a, Rgb565Pixel b) { return a.value == b.value; }));
    std::vector<std::uint16_t> panel_colours;
    for (std::uint32_t y = panel_top; y < 272; ++y) {
        for (std::uint32_t x = 0; x < 480; ++x) {
            panel_colours.push_back(with_errors.at(x, y).value);
        }
    }
    // Sorting first brings equal colours together, as std::unique removes only neighbours.
    std::sort(panel_colours.begin(), panel_colours.end());
    panel_colours.erase(std::unique(panel_colours.begin(), panel_colours.end()),
                        panel_colours.end());
    // A bare panel would have a colour or two; the smoothed edges of letters bring many shades.
    EXPECT_GT(panel_colours.size(), 10U) << "the panel shows no text";
    // Compares the raw 16-bit values, in which red holds the top bits. That is enough to tell the
    // dark panel from the light background at the bottom left.
    EXPECT_LT(with_errors.at(2, 271).value, rgb(0x30, 0x30, 0x40).value);

    save(folder_ / "greeting.kui", greeting("#f8fafc", "font_size"));
    ASSERT_TRUE(preview.wait_for("build 3 shown")) << preview.output();
    const Rgb565Image fixed = preview.frame();
    // The description is that of the first build again, so the whole frame must match, with no
    // trace of the panel. With both ends given, a different size fails too.
    EXPECT_TRUE(std::equal(good.pixels.begin(), good.pixels.end(), fixed.pixels.begin(),
                           fixed.pixels.end(),
                           [](Rgb565Pixel a, Rgb565Pixel b) { return a.value == b.value; }));
}

// A status line as a panel's native side would feed it, through a global whose callback the
// preview leaves unhandled, or with the global's default written in.
std::string status_line(bool through_global) {
    // The default reads the same as the literal used in the other variant, so both descriptions
    // should draw the same line.
    const std::string global = "global Printer {\n"
                               "    property status: string = \"Idle, 3 jobs queued\";\n"
                               "    callback cancel_all();\n"
                               "}\n";
    return (through_global ? global : std::string()) +
           "export component Status {\n"
           "    Window window {\n"
           "        background: #f8fafc;\n"
           "        Text line {\n"
           "            x: 20px;\n"
           "            y: 20px;\n"
           "            text: " +
           (through_global ? "Printer.status" : "\"Idle, 3 jobs queued\"") +
           ";\n"
           "            font_size: 16px;\n"
           "            color: #473f74;\n"
           "        }\n"
           "        TouchArea touch {\n"
           "            enabled: true;\n"
           "            clicked => {\n" +
           (through_global ? "                Printer.cancel_all();\n" : "") +
           "            }\n"
           "        }\n"
           "    }\n"
           "}\n";
}

TEST_F(LivePreviewTest, GlobalsWithANativeSideShowTheirDeclaredDefaults) {
    // The tap is there to set off the clicked handler, which in the global variant calls the
    // callback nobody handles. The run has to survive that and still reach the screenshot.
    const std::string script = "wait 50\ntap 200 100\nwait 50\nscreenshot status.png\n";
    std::vector<Rgb565Image> frames;
    // The order matters below: frames[0] comes from the global, frames[1] from the literal.
    for (const bool through_global : {true, false}) {
        // Separate folders keep the two runs from sharing a cache or overwriting each other's
        // screenshot.
        const std::filesystem::path folder = folder_ / (through_global ? "global" : "literal");
        std::filesystem::create_directories(folder);
        save(folder / "status.kui", status_line(through_global));
        save(folder / "tour.txt", script);
        testing::SimProcess preview(KORVA_PREVIEW);
        preview.set_directory(folder);
        const testing::SimRun run =
            preview.run("status.kui --cache cache --headless --script tour.txt");
        // Stops the test on a failed run, so both frames exist once the loop is over.
        ASSERT_EQ(run.status, 0) << run.output;
        std::optional<Rgb565Image> frame = sim::read_png_rgb565((folder / "status.png").string());
        ASSERT_TRUE(frame.has_value());
        frames.push_back(std::move(*frame));
    }
    EXPECT_TRUE(std::equal(frames[0].pixels.begin(), frames[0].pixels.end(),
                           frames[1].pixels.begin(), frames[1].pixels.end(),
                           [](Rgb565Pixel a, Rgb565Pixel b) { return a.value == b.value; }));
    // The line is drawn: the frame is not the bare background.
    EXPECT_NE(
        std::count_if(frames[0].pixels.begin(), frames[0].pixels.end(),
                      [](Rgb565Pixel pixel) { return pixel.value != rgb(0xf8, 0xfa, 0xfc).value; }),
        0);
}

TEST(LivePreviewFrames, ThePreviewedGalleryDrawsTheCompiledGallerysPixels) {
    // An absolute path, since the two programs run in directories of their own. The quotes around
    // it in the commands allow for spaces.
    const std::string tour =
        std::string(KORVA_SOURCE_DIR) + "/tests/board/preview/gallery_tour.txt";
    testing::SimProcess compiled(KORVA_GALLERY_SIM);
    const testing::SimRun compiled_run = compiled.run("--headless --script '" + tour + "'");
    ASSERT_EQ(compiled_run.status, 0) << compiled_run.output;

    testing::SimProcess previewed(KORVA_PREVIEW);
    const std::string sources = KORVA_SOURCE_DIR;
    // The preview builds the gallery from its description and the demo's components, then plays
    // the tour the compiled simulator has played.
    const testing::SimRun previewed_run = previewed.run(
        "'" + sources + "/tests/tools/ui_compiler/gallery.kui' --with '" + sources +
        "/demo/ui' --component Gallery --cache cache --headless --script '" + tour + "'");
    ASSERT_EQ(previewed_run.status, 0) << previewed_run.output;

    // The tour saves its screenshots under these names in each program's own directory, so a pair
    // can be read after both runs have ended.
    for (const char* shot : {"gallery-start.png", "gallery-switch-on.png",
                             "gallery-button-pressed.png", "gallery-switch-off.png"}) {
        const std::optional<Rgb565Image> expected =
            sim::read_png_rgb565((compiled.directory() / shot).string());
        const std::optional<Rgb565Image> actual =
            sim::read_png_rgb565((previewed.directory() / shot).string());
        // Both images must exist before they are dereferenced.
        ASSERT_TRUE(expected && actual) << shot;
        EXPECT_TRUE(std::equal(expected->pixels.begin(), expected->pixels.end(),
                               actual->pixels.begin(), actual->pixels.end(),
                               [](Rgb565Pixel a, Rgb565Pixel b) { return a.value == b.value; }))
            << shot << " differs";
    }
    // The tour changes what is shown, so the comparison is of more than one picture.
    EXPECT_NE(compiled.read("gallery-start.png"), compiled.read("gallery-switch-on.png"));
    // Checks the pressed button too: if the press did not show, its screenshot would match in both
    // programs and prove nothing.
    EXPECT_NE(compiled.read("gallery-start.png"), compiled.read("gallery-button-pressed.png"));
}

} // namespace
} // namespace korva
