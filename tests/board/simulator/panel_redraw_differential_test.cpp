// The printer panel in the headless simulator shows what a whole redraw shows: random touch
// scripts (taps on the panel's controls and anywhere, drags, waits, a screenshot after every
// action) are played as the board draws, only what changed into two swapped buffers, and with
// --full-frames, and every screenshot of the two runs must be the same. A failing script is
// cut after its first differing screenshot and shrunk to the fewest actions that still differ.
//
// KORVA_PANEL_SCRIPTS scripts in each of the batches (a few by default); KORVA_PANEL_FIRST_SEED
// the first seed. tools/redraw_differential runs many more.
#include "board/simulator/png_rgb565.h"
#include "support/choices.h"
#include "support/sim_process.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace korva {
namespace {

// One action of a script, ending with a screenshot.
using Action = std::vector<std::string>;

// The panel's controls (side bar, page buttons, switches, combo box and its popup, the
// queue's list) and their neighbourhoods, where most taps land.
constexpr int TARGETS[][2] = {
    {24, 30},   {24, 78},   {24, 126},  {24, 174},  {24, 242},  {104, 100}, {104, 216},
    {264, 226}, {240, 128}, {220, 210}, {220, 170}, {388, 218}, {388, 223}, {388, 170},
    {410, 218}, {300, 240}, {300, 60},  {440, 30},  {150, 150}, {360, 250},
};

// Built by appending: the concatenation operators trip a false -Wrestrict of GCC 12 at -O3.
std::string command(const char* name, int x, int y) {
    std::string text(name);
    text.append(" ").append(std::to_string(x)).append(" ").append(std::to_string(y));
    return text;
}

std::string wait(int ms) {
    return std::string("wait ").append(std::to_string(ms));
}

std::string screenshot_name(std::size_t i) {
    return std::string("s").append(std::to_string(i)).append(".png");
}

Action random_action(testing::Choices& choices) {
    const auto point = [&choices](int& x, int& y) {
        if (choices.one_in(3)) {
            x = static_cast<int>(choices.below(480));
            y = static_cast<int>(choices.below(272));
            return;
        }
        const auto& target = TARGETS[choices.below(std::size(TARGETS))];
        x = target[0] + static_cast<int>(choices.below(9)) - 4;
        y = target[1] + static_cast<int>(choices.below(9)) - 4;
    };
    static constexpr int waits[] = {0, 10, 20, 50, 100, 300, 700};
    Action action;
    int x = 0;
    int y = 0;
    point(x, y);
    if (choices.one_in(4)) {
        // A drag, mostly along the lists' axis.
        action.push_back(command("press", x, y));
        const std::uint32_t moves = 1 + choices.below(10);
        const int dx = static_cast<int>(choices.below(11)) - 5;
        const int dy = static_cast<int>(choices.below(41)) - 20;
        for (std::uint32_t i = 0; i < moves; ++i) {
            x += dx;
            y += dy;
            action.push_back(command("move", x, y));
            if (choices.one_in(3)) {
                action.push_back(wait(waits[choices.below(4)]));
            }
        }
        action.push_back("release");
    } else {
        action.push_back(command("tap", x, y));
    }
    action.push_back(wait(waits[choices.below(std::size(waits))]));
    return action;
}

std::vector<Action> random_script(std::uint64_t seed, std::uint32_t actions) {
    testing::SeededChoices choices(seed);
    std::vector<Action> script;
    for (std::uint32_t i = 0; i < actions; ++i) {
        script.push_back(random_action(choices));
    }
    return script;
}

std::string script_text(const std::vector<Action>& script) {
    std::string text = "wait 100\n";
    for (std::size_t i = 0; i < script.size(); ++i) {
        for (const std::string& line : script[i]) {
            text.append(line).append("\n");
        }
        text.append("screenshot ").append(screenshot_name(i)).append("\n");
    }
    return text;
}

struct PanelMismatch {
    std::size_t screenshot = 0;
    std::string where;
};

// Plays the script both ways in sim's folder; the first screenshot that differs, if any.
std::optional<PanelMismatch> first_panel_mismatch(testing::SimProcess& sim,
                                                  const std::vector<Action>& script,
                                                  std::uint32_t& screenshots_compared) {
    sim.write("script.txt", script_text(script));
    const std::filesystem::path folder = sim.directory();
    for (const char* way : {"partial", "whole"}) {
        std::filesystem::remove_all(folder / way);
        std::filesystem::create_directories(folder / way);
    }
    const testing::SimRun partial = sim.run("--headless --script script.txt");
    EXPECT_EQ(partial.status, 0) << partial.output;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const std::string name = screenshot_name(i);
        std::filesystem::rename(folder / name, folder / "partial" / name);
    }
    const testing::SimRun whole = sim.run("--headless --script script.txt --full-frames");
    EXPECT_EQ(whole.status, 0) << whole.output;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const std::string name = screenshot_name(i);
        const std::optional<sim::Rgb565Image> a =
            sim::read_png_rgb565((folder / "partial" / name).string());
        const std::optional<sim::Rgb565Image> b = sim::read_png_rgb565((folder / name).string());
        if (!a || !b || a->width != b->width || a->height != b->height) {
            return PanelMismatch{i, "a screenshot is missing or of another size"};
        }
        ++screenshots_compared;
        std::uint32_t count = 0;
        std::uint32_t min_x = UINT32_MAX, min_y = UINT32_MAX, max_x = 0, max_y = 0;
        for (std::uint32_t y = 0; y < a->height; ++y) {
            for (std::uint32_t x = 0; x < a->width; ++x) {
                if (a->at(x, y) != b->at(x, y)) {
                    ++count;
                    min_x = std::min(min_x, x);
                    min_y = std::min(min_y, y);
                    max_x = std::max(max_x, x);
                    max_y = std::max(max_y, y);
                }
            }
        }
        if (count != 0) {
            std::string where = std::to_string(count);
            where.append(" pixels in x ").append(std::to_string(min_x)).append(" to ");
            where.append(std::to_string(max_x)).append(", y ").append(std::to_string(min_y));
            where.append(" to ").append(std::to_string(max_y));
            return PanelMismatch{i, where};
        }
    }
    return std::nullopt;
}

// The fewest actions of a failing script that still differ.
std::vector<Action> shrink_script(testing::SimProcess& sim, std::vector<Action> script,
                                  std::size_t failing) {
    std::uint32_t ignored = 0;
    script.resize(failing + 1);
    for (std::size_t i = script.size(); i-- > 0;) {
        std::vector<Action> fewer = script;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        if (!fewer.empty() && first_panel_mismatch(sim, fewer, ignored)) {
            script = std::move(fewer);
        }
    }
    return script;
}

std::uint32_t env_number(const char* name, std::uint32_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                           : otherwise;
}

class PanelRedrawDifferentialTest : public ::testing::TestWithParam<std::uint32_t> {};

// Each batch plays its own seeds, so that the batches run side by side.
TEST_P(PanelRedrawDifferentialTest, RandomTouchScriptsShowWholeRedraws) {
    constexpr std::uint32_t ACTIONS = 14;
    const std::uint32_t scripts = env_number("KORVA_PANEL_SCRIPTS", KORVA_PANEL_SCRIPTS_PER_BATCH);
    const std::uint64_t first =
        env_number("KORVA_PANEL_FIRST_SEED", 1) + std::uint64_t{GetParam()} * scripts;
    testing::SimProcess sim{KORVA_PRINTER_SIM};
    std::uint32_t screenshots = 0;
    for (std::uint64_t seed = first; seed < first + scripts; ++seed) {
        const std::vector<Action> script = random_script(seed, ACTIONS);
        if (const std::optional<PanelMismatch> mismatch =
                first_panel_mismatch(sim, script, screenshots)) {
            const std::vector<Action> fewest = shrink_script(sim, script, mismatch->screenshot);
            ADD_FAILURE() << "seed " << seed << ": screenshot " << mismatch->screenshot << ", "
                          << mismatch->where << "; the fewest actions that differ:\n"
                          << script_text(fewest);
            return;
        }
    }
    std::printf("%u scripts from seed %llu, %u screenshots compared\n", scripts,
                static_cast<unsigned long long>(first), screenshots);
}

INSTANTIATE_TEST_SUITE_P(Batches, PanelRedrawDifferentialTest, ::testing::Range(0u, 8u));

} // namespace
} // namespace korva
