// The application entry: its fatal ends, on the host test platform, and the panel it starts
// in the headless simulator, driven by the touch scripts in scripts/. The simulator advances a
// fixed step per pass, so the screenshots are the same on every run: golden/sim_*.png.
#include "board/init.h"
#include "board/simulator/png_rgb565.h"
#include "core/platform/window_adapter.h"
#include "demo/main_window.h"
#include "demo/printer_demo.h"
#include "renderers/software/rgb565_pixel.h"
#include "support/golden_image.h"
#include "support/main_window_scene.h"
#include "support/test_platform.h"
#include "support/test_window_adapter.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>

namespace korva {

namespace {
// What the board's start gives the entry in this test: the test platform, making window
// adapters with this function.
WindowAdapterResult (*init_window_adapters)() = nullptr;
} // namespace

void init() {
    test_support::installed_test_platform()->create_window_adapter = init_window_adapters;
}

namespace {

namespace fs = std::filesystem;

WindowAdapterResult make_panel_window() {
    return WindowAdapterResult(
        WindowAdapter::create<testing::TestWindowAdapter>(testing::PANEL_SIZE));
}

WindowAdapterResult make_window_that_cannot_be_shown() {
    Rc<WindowAdapter> adapter =
        WindowAdapter::create<testing::TestWindowAdapter>(testing::PANEL_SIZE);
    testing::test_adapter(adapter).visibility_error = PlatformError::other("no display");
    return WindowAdapterResult(std::move(adapter));
}

TEST(PrinterDemoDeathTest, AnEventLoopThatEndsIsFatal) {
    init_window_adapters = &make_panel_window;
    EXPECT_DEATH(run_printer_demo(), "^The MCU demo should not quit\n$");
}

TEST(PrinterDemoDeathTest, AMainWindowThatCannotBeCreatedIsFatal) {
    init_window_adapters = nullptr;
    EXPECT_DEATH(run_printer_demo(), "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

TEST(PrinterDemoDeathTest, AWindowThatCannotBeShownIsFatal) {
    init_window_adapters = &make_window_that_cannot_be_shown;
    EXPECT_DEATH(run_printer_demo(), "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

// The panel in korva-printer-sim.
class PrinterSimTest : public ::testing::Test {
protected:
    static constexpr Rgb565Pixel SIDE_BAR = Rgb565Pixel::from_rgb(0x0f, 0x17, 0x2b);
    static constexpr Rgb565Pixel PAGE_AREA = Rgb565Pixel::from_rgb(0xf8, 0xfa, 0xfc);
    // The top rows of the icons' squares: home, ink and settings.
    static constexpr std::uint32_t HOME_TOP = 12;
    static constexpr std::uint32_t INK_TOP = 60;
    static constexpr std::uint32_t SETTINGS_TOP = 224;

    void SetUp() override {
        directory = fs::path(::testing::TempDir()) /
                    ("printer_sim_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(directory);
        fs::create_directories(directory);
    }

    // Runs the committed script headless in the test's directory; answers the exit status.
    int run_script(const std::string& script) {
        const std::string command = "cd '" + directory.string() +
                                    "' && '" KORVA_PRINTER_SIM
                                    "' --headless --script '" KORVA_SIM_SCRIPTS "/" +
                                    script + "' 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The screenshot, which must equal golden/sim_<name>.png.
    test_support::Frame screenshot(const std::string& name) {
        const std::optional<sim::Rgb565Image> image =
            sim::read_png_rgb565((directory / (name + ".png")).string());
        EXPECT_TRUE(image.has_value()) << name << "\n" << output;
        test_support::Frame frame(480, 272);
        if (image && image->width == frame.width && image->height == frame.height) {
            frame.pixels = image->pixels;
        }
        EXPECT_GOLDEN_FRAME(frame, "sim_" + name);
        return frame;
    }

    // Inside an icon's square, above its picture: lit while the icon is highlighted.
    static bool highlighted(const test_support::Frame& frame, std::uint32_t icon_top) {
        return !(frame.at(24, icon_top + 3) == SIDE_BAR);
    }
    static void expect_highlight(const test_support::Frame& frame, std::uint32_t icon_top) {
        for (const std::uint32_t top : {HOME_TOP, INK_TOP, SETTINGS_TOP}) {
            EXPECT_EQ(highlighted(frame, top), top == icon_top) << "icon at row " << top;
        }
    }

    fs::path directory;
    std::string output;
};

TEST_F(PrinterSimTest, StartsOnTheHomePageWithThePageAreaRightOfTheSideBar) {
    ASSERT_EQ(run_script("start_up.txt"), 0) << output;
    const test_support::Frame frame = screenshot("start_up");
    expect_highlight(frame, HOME_TOP);
    // On every row the side bar ends at x 47 and the page area takes the rest from x 48.
    for (std::uint32_t y = 0; y < frame.height; ++y) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(frame.at(47, y) == SIDE_BAR);
        EXPECT_FALSE(frame.at(48, y) == SIDE_BAR);
    }
    EXPECT_TRUE(frame.at(48, 136) == PAGE_AREA);
}

TEST_F(PrinterSimTest, TappingTheIconsSwitchesPagesAndMovesTheHighlight) {
    ASSERT_EQ(run_script("page_switching.txt"), 0) << output;
    expect_highlight(screenshot("ink"), INK_TOP);
    expect_highlight(screenshot("settings"), SETTINGS_TOP);
    expect_highlight(screenshot("home"), HOME_TOP);
}

TEST_F(PrinterSimTest, ATapNinePixelsOutsideAnIconActivatesItTenDoNot) {
    ASSERT_EQ(run_script("tap_reach.txt"), 0) << output;
    expect_highlight(screenshot("nine_below_ink"), INK_TOP);
    expect_highlight(screenshot("ten_above_settings"), INK_TOP);
    expect_highlight(screenshot("nine_above_settings"), SETTINGS_TOP);
    expect_highlight(screenshot("ten_below_ink"), SETTINGS_TOP);
}

} // namespace
} // namespace korva
