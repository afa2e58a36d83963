/*
 * Checks the simulator's command-line parser: defaults, every option's value, the exact error text
 * for bad input, and the usage text. Each test passes a list of words to parse_sim_options and
 * looks at either the options or the error of the result. The bad command lines form a table that
 * runs as a parameterised test, one case for each entry.
 */
#include "board/simulator/sim_options.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva::sim {
namespace {

// Takes a vector so that tests can pass a braced list. The words are views of string literals, so
// they stay valid after the vector is gone.
Result<SimOptions, std::string> parse(std::vector<std::string_view> arguments) {
    return parse_sim_options(arguments);
}

TEST(SimOptionsTest, DefaultsWithoutArguments) {
    auto options = parse({});
    ASSERT_TRUE(options.is_ok());
    EXPECT_EQ(options.value().mode, SimOptions::Mode::Auto);
    EXPECT_EQ(options.value().zoom, 2u);
    EXPECT_EQ(options.value().pass_ms, 10u);
    // With no --run-ms there is no limit value at all, rather than a zero that could be taken for
    // one.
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
    // Comparing the optional with a number also checks that it is set, since an empty one equals
    // no number.
    EXPECT_EQ(o.run_ms, 5000u);
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.stats_json, "s.json");
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_TRUE(o.show_dirty);
    EXPECT_EQ(o.pass_log, "f.txt");
    EXPECT_TRUE(o.full_frames);
    // Help may be asked for together with another option and still leaves a successful result.
    EXPECT_TRUE(parse({"--interactive", "--help"}).value().help);
}

TEST(SimOptionsTest, ReadsTheSoakOptions) {
    // 604800000 ms is seven days. 4294967295 is the largest 32-bit value and must be accepted.
    // --visit-every is valid here because --script and --run-ms are both present.
    auto options =
        parse({"--script", "visit.txt", "--run-ms", "604800000", "--start-counter", "4294967295",
               "--visit-every", "600000", "--idle-pass-ms", "1000", "--steady-heap", "--visit-log",
               "visits.txt", "--expected-log", "log.txt", "--heap-limit", "65536"});
    ASSERT_TRUE(options.is_ok()) << options.error();
    const SimOptions& o = options.value();
    EXPECT_EQ(o.start_counter, 4'294'967'295u);
    EXPECT_EQ(o.visit_every_ms, 600'000u);
    EXPECT_EQ(o.idle_pass_ms, 1'000u);
    EXPECT_TRUE(o.steady_heap);
    EXPECT_EQ(o.visit_log, "visits.txt");
    EXPECT_EQ(o.expected_log, "log.txt");
    EXPECT_EQ(o.heap_limit, 65'536u);
    const SimOptions defaults = parse({}).value();
    // Without the option the counter starts at 0, while the visit interval, the idle pass and the
    // heap limit stay unset.
    EXPECT_EQ(defaults.start_counter, 0u);
    EXPECT_FALSE(defaults.visit_every_ms || defaults.idle_pass_ms || defaults.heap_limit);
}

// One refused command line with its complete error message; the test compares the whole text, so a
// change of wording in the parser has to be made here too.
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

// The numbers sit at the edges of the accepted ranges: 0 and 17 for a zoom of 1 to 16, and
// 4294967296 for the counter, one above the largest 32-bit value, which must not wrap to 0. An
// option whose value is missing gives the same message as one whose value is bad. The
// --visit-every case has a script but no --run-ms, so one of the two is not enough.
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
        BadCommandLine{{"--start-counter", "4294967296"},
                       "korva-printer-sim: --start-counter needs a counter value from 0 to "
                       "4294967295"},
        BadCommandLine{{"--idle-pass-ms", "0"},
                       "korva-printer-sim: --idle-pass-ms needs a whole number of milliseconds "
                       "from 1 to 3600000"},
        BadCommandLine{{"--heap-limit", "0"},
                       "korva-printer-sim: --heap-limit needs a number of bytes above 0"},
        BadCommandLine{{"--visit-log"}, "korva-printer-sim: --visit-log needs a file name"},
        BadCommandLine{{"--visit-every", "1000", "--script", "visit.txt"},
                       "korva-printer-sim: --visit-every needs --script and --run-ms"},
        BadCommandLine{{"--fast"},
                       "korva-printer-sim: unknown option --fast (--help lists them)"}));

// The list of flags is kept by hand. An option added to the parser needs adding here as well, or
// the test will not notice that the usage text leaves it out.
TEST(SimOptionsTest, TheUsageNamesEveryOption) {
    for (const char* flag :
         {"--headless",  "--interactive",   "--zoom",        "--pass-ms",      "--script",
          "--run-ms",    "--stats",         "--stats-json",  "--record",       "--show-dirty",
          "--help",      "--start-counter", "--visit-every", "--idle-pass-ms", "--steady-heap",
          "--visit-log", "--expected-log",  "--heap-limit",  "--pass-log",     "--full-frames"}) {
        EXPECT_NE(sim_usage().find(flag), std::string_view::npos) << flag;
    }
}

} // namespace
} // namespace korva::sim
