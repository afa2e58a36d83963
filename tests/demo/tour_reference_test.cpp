// The panel's tours against their reference frames: every tour the simulator, the benchmark and
// the emulated board play is played here in the headless simulator, and each screenshot it
// writes must equal, byte for byte, the frame recorded for it in golden/tours/<tour>/. The
// frames were recorded from the panel's hand-written components before they were replaced by
// generated ones, so a generated panel that draws one pixel differently fails here.
#include "support/golden_image.h"
#include "support/script_screenshots.h"
#include "support/sim_process.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace korva {
namespace {

struct Tour {
    const char* name;   // the reference folder under golden/tours/
    const char* script; // relative to the source tree
};

std::ostream& operator<<(std::ostream& out, const Tour& tour) {
    return out << tour.name;
}

std::string without_png(const std::string& name) {
    return name.substr(0, name.size() - 4);
}

class TourReferenceTest : public ::testing::TestWithParam<Tour> {};

TEST_P(TourReferenceTest, EveryScreenshotEqualsItsReferenceFrame) {
    const Tour& tour = GetParam();
    const std::string script = std::string(KORVA_SOURCE_DIR) + "/" + tour.script;
    const std::vector<std::string> names = test_support::screenshots_of(script);
    ASSERT_FALSE(names.empty()) << script << " takes no screenshot";

    testing::SimProcess simulator(KORVA_PRINTER_SIM);
    const testing::SimRun run = simulator.run("--headless --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    for (const std::string& name : names) {
        const std::optional<test_support::Frame> shot =
            test_support::read_frame(simulator.directory() / name);
        ASSERT_TRUE(shot.has_value()) << name << " was not written\n" << run.output;
        EXPECT_GOLDEN_FRAME(*shot, std::string("tours/") + tour.name + "/" + without_png(name));
    }
}

INSTANTIATE_TEST_SUITE_P(Tours, TourReferenceTest,
                         ::testing::Values(Tour{"simulator", "board/simulator/tours/tour.txt"},
                                           Tour{"bench", "board/simulator/tours/bench_tour.txt"},
                                           Tour{"emulated_board",
                                                "board/mps2_an500/tours/tour.txt"}),
                         [](const auto& tour) { return std::string(tour.param.name); });

} // namespace
} // namespace korva
