// The thermostat's tour in its headless simulator: every screenshot must equal, byte for byte,
// the one committed beside the application (examples/thermostat/screenshots/), and the
// simulator speaks under its own name.
#include "support/golden_image.h"
#include "support/script_screenshots.h"
#include "support/sim_process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace korva {
namespace {

const std::filesystem::path application = KORVA_THERMOSTAT_DIR;

TEST(ThermostatTourTest, EveryScreenshotEqualsTheCommittedOne) {
    const std::filesystem::path script = application / "tours" / "tour.txt";
    const std::vector<std::string> names = test_support::screenshots_of(script);
    ASSERT_GE(names.size(), 3U);

    testing::SimProcess simulator(KORVA_THERMOSTAT_SIM);
    const testing::SimRun run = simulator.run("--headless --script '" + script.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("korva-thermostat-sim: wrote " + names.front()), std::string::npos)
        << run.output;

    for (const std::string& name : names) {
        const std::optional<test_support::Frame> shot =
            test_support::read_frame(simulator.directory() / name);
        ASSERT_TRUE(shot.has_value()) << name << " was not written\n" << run.output;
        EXPECT_TRUE(test_support::matches_image_file(*shot, application / "screenshots" / name,
                                                     "thermostat-" + name));
    }
}

} // namespace
} // namespace korva
