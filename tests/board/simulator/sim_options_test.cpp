#include "board/simulator/sim_options.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva::sim {
namespace {

Result<SimOptions, std::string> parse(std::vector<std::string_view> arguments) {
    return parse_sim_options(arguments);
}

TEST(SimOptionsTest, DefaultsWithoutArguments) {
    auto options = parse({});
    ASSERT_TRUE(options.is_ok());
    EXPECT_EQ(options.value().mode, SimOptions::Mode::Auto);
    EXPECT_EQ(options.value().zoom, 2u);
    EXPECT_EQ(options.value().pass_ms, 10u);
    EXPECT_FALSE(options.value().run_ms.has_value());
    EXPECT_FALSE(options.value().stats);
    EXPECT_TRUE(options.value().pass_log.empty());
    EXPECT_FALSE(options.value().full_frames);
}

TEST(SimOptionsTest, ReadsEveryOption) {
    auto options = parse({"--headless", "--zoom", "3", "--pass-ms", "16", "--script", "tour.txt",
                          "--run-ms", "5000", "--stats", "--stats-json", "s.json", "--record",
                          "r.txt", "--show-dirty", "--pass-log", "f.txt", "--full-frames"});
    ASSERT_TRUE(options.is_ok()) << options.error();
    const SimOptions& o = options.value();
    EXPECT_EQ(o.mode, SimOptions::Mode::Headless);
    EXPECT_EQ(o.zoom, 3u);
    EXPECT_EQ(o.pass_ms, 16u);
    EXPECT_EQ(o.script, "tour.txt");
    EXPECT_EQ(o.run_ms, 5000u);
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.stats_json, "s.json");
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_TRUE(o.show_dirty);
    EXPECT_EQ(o.pass_log, "f.txt");
    EXPECT_TRUE(o.full_frames);
    EXPECT_TRUE(parse({"--interactive", "--help"}).value().help);
}

struct BadCommandLine {
    std::vector<std::string_view> arguments;
    const char* message;
};

class SimOptionsErrorTest : public testing::TestWithParam<BadCommandLine> {};

TEST_P(SimOptionsErrorTest, SaysWhatIsWrongInOneLine) {
    auto options = parse(GetParam().arguments);
    ASSERT_TRUE(options.is_err());
    EXPECT_EQ(options.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, SimOptionsErrorTest,
    testing::Values(
        BadCommandLine{{"--zoom"}, "korva-printer-sim: --zoom needs a zoom from 1 to 16"},
        BadCommandLine{{"--zoom", "0"}, "korva-printer-sim: --zoom needs a zoom from 1 to 16"},
        BadCommandLine{{"--zoom", "17"}, "korva-printer-sim: --zoom needs a zoom from 1 to 16"},
        BadCommandLine{{"--pass-ms", "x"},
                       "korva-printer-sim: --pass-ms needs a whole number of "
                       "milliseconds from 1 to 60000"},
        BadCommandLine{{"--run-ms", "-1"},
                       "korva-printer-sim: --run-ms needs a whole number of "
                       "milliseconds above 0"},
        BadCommandLine{{"--script"}, "korva-printer-sim: --script needs a file name"},
        BadCommandLine{{"--fast"},
                       "korva-printer-sim: unknown option --fast (--help lists them)"}));

TEST(SimOptionsTest, TheUsageNamesEveryOption) {
    for (const char* flag :
         {"--headless", "--interactive", "--zoom", "--pass-ms", "--script", "--run-ms", "--stats",
          "--stats-json", "--record", "--show-dirty", "--pass-log", "--full-frames", "--help"}) {
        EXPECT_NE(sim_usage().find(flag), std::string_view::npos) << flag;
    }
}

} // namespace
} // namespace korva::sim
