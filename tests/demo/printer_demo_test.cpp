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

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
        // Named after the test and this process: two checkouts may run the same test at once.
        directory = fs::path(::testing::TempDir()) /
                    ("printer_sim_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "-" + std::to_string(::getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    // The folder stays for a look after a failure only.
    void TearDown() override {
        if (!HasFailure()) {
            std::error_code ignored;
            fs::remove_all(directory, ignored);
        }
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

    // The screenshot the script wrote as <name>.png.
    test_support::Frame frame(const std::string& name) {
        const std::optional<sim::Rgb565Image> image =
            sim::read_png_rgb565((directory / (name + ".png")).string());
        EXPECT_TRUE(image.has_value()) << name << "\n" << output;
        test_support::Frame frame(480, 272);
        if (image && image->width == frame.width && image->height == frame.height) {
            frame.pixels = image->pixels;
        }
        return frame;
    }

    // The screenshot, which must equal golden/sim_<golden>.png (by default its own name).
    test_support::Frame screenshot(const std::string& name, const std::string& golden = {}) {
        test_support::Frame shot = frame(name);
        EXPECT_GOLDEN_FRAME(shot, "sim_" + (golden.empty() ? name : golden));
        return shot;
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

// Where two frames differ: the smallest box holding every differing pixel.
struct PixelBox {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t right = 0; // exclusive
    std::uint32_t bottom = 0;

    std::uint32_t width() const { return right - left; }
    std::uint32_t height() const { return bottom - top; }
};

std::optional<PixelBox> difference(const test_support::Frame& a, const test_support::Frame& b) {
    std::optional<PixelBox> box;
    for (std::uint32_t y = 0; y < a.height; ++y) {
        for (std::uint32_t x = 0; x < a.width; ++x) {
            if (a.at(x, y) == b.at(x, y)) {
                continue;
            }
            if (!box) {
                box = PixelBox{x, y, x + 1, y + 1};
            }
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1);
            box->bottom = std::max(box->bottom, y + 1);
        }
    }
    return box;
}

bool same(const test_support::Frame& a, const test_support::Frame& b) {
    return !difference(a, b).has_value();
}

// The page area's rows from `top` to `bottom` of `moved` show what `before` showed `shift`
// rows lower, in the queue's column (left of where the screen frame's corners curve in).
constexpr std::uint32_t QUEUE_LEFT = 164;
constexpr std::uint32_t QUEUE_RIGHT = 450;
constexpr std::uint32_t HEADER_HEIGHT = 45;

bool moved_up(const test_support::Frame& moved, const test_support::Frame& before,
              std::uint32_t shift, std::uint32_t top, std::uint32_t bottom) {
    for (std::uint32_t y = top; y < bottom; ++y) {
        for (std::uint32_t x = QUEUE_LEFT; x < QUEUE_RIGHT; ++x) {
            if (!(moved.at(x, y) == before.at(x, y + shift))) {
                return false;
            }
        }
    }
    return true;
}

// The rows in column x where a card's edge follows the page area's background, top down.
std::vector<std::uint32_t> card_tops(const test_support::Frame& frame, std::uint32_t x,
                                     Rgb565Pixel background) {
    std::vector<std::uint32_t> tops;
    for (std::uint32_t y = HEADER_HEIGHT + 1; y < frame.height; ++y) {
        if (frame.at(x, y - 1) == background && !(frame.at(x, y) == background)) {
            tops.push_back(y);
        }
    }
    return tops;
}

// The rows from the bottom of the screen up that show the page area's background in column x.
std::uint32_t background_rows_at_the_bottom(const test_support::Frame& frame, std::uint32_t x,
                                            Rgb565Pixel background) {
    std::uint32_t rows = 0;
    while (rows < frame.height && frame.at(x, frame.height - 1 - rows) == background) {
        ++rows;
    }
    return rows;
}

// The most pixels of one colour in any column: the height of the tallest bar of that colour.
std::uint32_t tallest_run_of(const test_support::Frame& frame, Rgb565Pixel colour) {
    std::uint32_t tallest = 0;
    for (std::uint32_t x = 0; x < frame.width; ++x) {
        std::uint32_t count = 0;
        for (std::uint32_t y = 0; y < frame.height; ++y) {
            count += frame.at(x, y) == colour ? 1 : 0;
        }
        tallest = std::max(tallest, count);
    }
    return tallest;
}

// The list's padding: 8 pixels between the header and the first card, and below the last one.
constexpr std::uint32_t QUEUE_PADDING = 8;
// A column of the queue crossed only by the cards' edges and faces.
constexpr std::uint32_t QUEUE_EDGE_COLUMN = 440;

TEST_F(PrinterSimTest, TheQueueAdvancesOnceASecondAndShows100PercentForOneSecond) {
    ASSERT_EQ(run_script("queue_progress.txt"), 0) << output;
    const test_support::Frame at_63 = screenshot("queue_63");
    const test_support::Frame at_64 = screenshot("queue_64");
    const test_support::Frame at_99 = screenshot("queue_99");
    const test_support::Frame at_100 = screenshot("queue_100");
    const test_support::Frame left = screenshot("queue_first_job_left");
    const test_support::Frame next = screenshot("queue_next_job_printing");
    // A tick changes the first row's status line and nothing else.
    const std::vector<std::uint32_t> tops = card_tops(at_63, QUEUE_EDGE_COLUMN, PAGE_AREA);
    ASSERT_GE(tops.size(), 2U);
    for (const auto& [before, after] :
         {std::pair{&at_63, &at_64}, std::pair{&at_99, &at_100}, std::pair{&left, &next}}) {
        const std::optional<PixelBox> changed = difference(*before, *after);
        ASSERT_TRUE(changed.has_value());
        EXPECT_GT(changed->top, tops[0]);
        EXPECT_LT(changed->bottom, tops[0] + (tops[1] - tops[0]) / 2);
        EXPECT_GE(changed->left, QUEUE_LEFT);
        EXPECT_LE(changed->right, QUEUE_RIGHT);
    }
    // When the first job leaves, the second row moves up into its place.
    const std::uint32_t pitch = tops[1] - tops[0];
    EXPECT_TRUE(moved_up(left, at_100, pitch, tops[0] + pitch / 2, at_100.height - pitch));
}

TEST_F(PrinterSimTest, TheQueueFollowsADragFlingsOnAndStopsAtItsEnds) {
    ASSERT_EQ(run_script("queue_scrolling.txt"), 0) << output;
    const test_support::Frame top = screenshot("queue_top");
    const test_support::Frame dragged = screenshot("queue_dragged");
    const test_support::Frame lifted = screenshot("queue_flick_lifted");
    const test_support::Frame after_30 = screenshot("queue_flick_30ms");
    const test_support::Frame after_60 = screenshot("queue_flick_60ms");
    const test_support::Frame end = screenshot("queue_at_the_end");
    const test_support::Frame back = screenshot("queue_back_at_the_top");
    // The drag moved the list by the finger's 100 pixels.
    EXPECT_TRUE(moved_up(dragged, top, 100, HEADER_HEIGHT, top.height - 100));
    // The list goes on moving after the finger lifted, then rests at its end: the last card
    // ends the list's padding above the bottom, and a further flick moves nothing.
    EXPECT_FALSE(same(lifted, after_30));
    EXPECT_FALSE(same(after_30, after_60));
    EXPECT_FALSE(same(after_60, end));
    const std::uint32_t shadow = 2;
    EXPECT_EQ(background_rows_at_the_bottom(end, QUEUE_EDGE_COLUMN, PAGE_AREA),
              QUEUE_PADDING - shadow);
    EXPECT_TRUE(same(frame("queue_flicked_past_the_end"), end));
    // Flicked back down, the list rests at its top: the first card the padding below the
    // header; only the first job's progress has moved on.
    for (const test_support::Frame* at_top : {&top, &back}) {
        EXPECT_EQ(card_tops(*at_top, QUEUE_EDGE_COLUMN, PAGE_AREA).front(),
                  HEADER_HEIGHT + QUEUE_PADDING);
    }
    const std::optional<PixelBox> changed = difference(top, back);
    ASSERT_TRUE(changed.has_value());
    EXPECT_LT(changed->height(), 16U);
}

TEST_F(PrinterSimTest, ATapInsideAFlickableStillReachesWhatIsUnderTheFinger) {
    ASSERT_EQ(run_script("delayed_press.txt"), 0) << output;
    // The queue row takes the tap and nothing moves.
    EXPECT_TRUE(same(frame("tap_queue_row"), screenshot("tap_home", "queue_63")));
    const test_support::Frame settings = screenshot("tap_settings", "settings");
    // A tap lifted within the flickable's 100 ms turns the switch on, a press held longer off.
    EXPECT_FALSE(same(screenshot("tap_switch_on", "turbo_on"), settings));
    EXPECT_TRUE(same(frame("held_switch_off"), settings));
}

TEST_F(PrinterSimTest, TheActionsOpenTheirSubPages) {
    ASSERT_EQ(run_script("sub_pages.txt"), 0) << output;
    expect_highlight(screenshot("copy_page"), HOME_TOP);
    expect_highlight(screenshot("scan_page"), HOME_TOP);
}

TEST_F(PrinterSimTest, TheInkBarsGrowFromTwoPixelsToTheirLevels) {
    ASSERT_EQ(run_script("ink_bars.txt"), 0) << output;
    // Cyan, the first ink, is at 40 % after start-up; a full bar is 82 % of the page's content.
    const Rgb565Pixel cyan = Rgb565Pixel::from_rgb(0x00, 0xff, 0xff);
    const float full = 0.82f * static_cast<float>(272 - HEADER_HEIGHT);
    const std::uint32_t at_0 = tallest_run_of(screenshot("ink_0ms"), cyan);
    const std::uint32_t at_400 = tallest_run_of(screenshot("ink_400ms"), cyan);
    const std::uint32_t at_900 = tallest_run_of(screenshot("ink_900ms"), cyan);
    EXPECT_LE(at_0, 2U);
    EXPECT_GT(at_400, 2U);
    EXPECT_LT(at_400, at_900);
    // The fill's rounded, anti-aliased bottom edge is not pure cyan.
    EXPECT_NEAR(static_cast<float>(at_900), 0.4f * full, 2.0f);
}

TEST_F(PrinterSimTest, TheCornerMarkBlinksEverySixHundredMilliseconds) {
    ASSERT_EQ(run_script("corner_mark.txt"), 0) << output;
    const test_support::Frame shown = screenshot("mark_0s");
    const test_support::Frame hidden = screenshot("mark_0_6s");
    EXPECT_TRUE(same(frame("mark_1_2s"), shown));
    // Only the L-shaped mark differs: 14 pixels each way, in blue.
    const std::optional<PixelBox> mark = difference(shown, hidden);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(mark->width(), 14U);
    EXPECT_EQ(mark->height(), 14U);
    EXPECT_TRUE(shown.at(mark->left, mark->top) == Rgb565Pixel::from_rgb(0x00, 0x00, 0xff));
}

TEST_F(PrinterSimTest, TheScanAndCopyFlowsEachAppendOneJobLeavingAPositionPageNone) {
    ASSERT_EQ(run_script("document_flows.txt"), 0) << output;
    // Left through the side bar: the queue ends as it did at start-up.
    const test_support::Frame untouched = screenshot("queue_end_left_flow", "queue_at_the_end");
    const std::vector<std::uint32_t> tops =
        card_tops(screenshot("home_after_scan"), QUEUE_EDGE_COLUMN, PAGE_AREA);
    ASSERT_GE(tops.size(), 2U);
    const std::uint32_t pitch = tops[1] - tops[0];
    // Each flow moves the end of the queue up by exactly one row: one job more.
    const test_support::Frame after_scan = screenshot("queue_end_after_scan");
    const test_support::Frame after_copy = screenshot("queue_end_after_copy");
    for (const auto& [before, after] :
         {std::pair{&untouched, &after_scan}, std::pair{&after_scan, &after_copy}}) {
        EXPECT_TRUE(moved_up(*after, *before, pitch, HEADER_HEIGHT, untouched.height - pitch));
        EXPECT_FALSE(same(*after, *before));
    }
}

TEST_F(PrinterSimTest, TheComboBoxOpensClosesOnAPressOutsideAndShowsTheChoice) {
    ASSERT_EQ(run_script("combo_box.txt"), 0) << output;
    const test_support::Frame closed = screenshot("combo_closed", "settings");
    screenshot("combo_open");
    // The press outside over the TURBO switch closed the popup and left the switch off.
    EXPECT_TRUE(same(frame("combo_closed_by_press_outside"), closed));
    const test_support::Frame draft = screenshot("combo_draft");
    EXPECT_FALSE(same(draft, closed));
    screenshot("combo_reopened");
    // One press outside closes what the second opening showed: there was one popup.
    EXPECT_TRUE(same(frame("combo_closed_again"), draft));
}

TEST_F(PrinterSimTest, TheSwitchesToggleOnAndOff) {
    ASSERT_EQ(run_script("switches.txt"), 0) << output;
    const test_support::Frame off = screenshot("switches_off", "settings");
    screenshot("turbo_on");
    EXPECT_TRUE(same(frame("turbo_off"), off));
    const test_support::Frame scrolled = screenshot("settings_scrolled");
    EXPECT_FALSE(same(screenshot("eco_on"), scrolled));
    EXPECT_TRUE(same(frame("eco_off"), scrolled));
}

TEST_F(PrinterSimTest, TheSettingsStartAfreshAtEveryVisit) {
    ASSERT_EQ(run_script("settings_reset.txt"), 0) << output;
    const test_support::Frame first = screenshot("settings_first_visit", "settings");
    screenshot("settings_changed");
    EXPECT_TRUE(same(frame("settings_second_visit"), first));
}

} // namespace
} // namespace korva
