// Reliability runs of the simulator program: a soak of simulated days with a visitor at
// intervals, and start-up with the heap capped below what the panel needs. The program, the
// visitor's script and the log records it may write are set in tests/CMakeLists.txt.
//
// The soak lasts one simulated day (a quarter of one under the sanitizers, which run it about
// thirty times slower); KORVA_SOAK_DAYS=7 (tools/soak) makes it a week.
#include "support/sim_process.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace korva::sim {
namespace {

using testing::SimProcess;
using testing::SimRun;

constexpr std::uint64_t ms_per_hour = 3'600'000;
constexpr std::uint64_t ticks_per_ms = 10;
constexpr std::uint64_t counter_turn = std::uint64_t{1} << 32;

// Simulated hours of the soak.
std::uint64_t soak_hours() {
    const char* days = std::getenv("KORVA_SOAK_DAYS");
    return days != nullptr ? std::strtoull(days, nullptr, 10) * 24 : KORVA_SOAK_DEFAULT_HOURS;
}

// The figure named in the --stats-json object.
std::uint64_t figure(const std::string& json, const std::string& name) {
    const std::regex pattern("\"" + name + "\": ([0-9]+)");
    std::smatch match;
    EXPECT_TRUE(std::regex_search(json, match, pattern)) << name << " in " << json;
    return match.empty() ? 0 : std::stoull(match[1]);
}

// The printer panel over the same days, its visitor walking every main page, the combo box
// and the switches, and the scan and copy flows to their ends. The print queue changes length
// on its own, so the heap in use at a visit's start moves with it; what must hold is that the
// largest free block never drops below what the second visit found, and that the heap in use at
// visit starts stays within the range of the run's first half: nothing leaks, nothing fragments.
TEST(SoakRunTest, DaysOfThePanelNeitherLeakNorFragment) {
    const std::uint64_t hours = soak_hours();
    const std::uint64_t run_ms = hours * ms_per_hour;
    constexpr std::uint64_t visit_every_ms = 20 * 60 * 1'000;
    const std::uint64_t start_counter =
        counter_turn - std::min(run_ms * ticks_per_ms, counter_turn) / 2;

    const SimProcess sim(KORVA_PANEL_SOAK_PROGRAM);
    const SimRun result =
        sim.run("--headless --script '" KORVA_PANEL_SOAK_VISIT
                "' --expected-log '" KORVA_PANEL_SOAK_EXPECTED_LOG "' --run-ms " +
                std::to_string(run_ms) + " --visit-every " + std::to_string(visit_every_ms) +
                " --pass-ms 10 --idle-pass-ms 1000 --start-counter " +
                std::to_string(start_counter) + " --visit-log visits.txt --stats-json stats.json");
    ASSERT_EQ(result.status, 0) << result.output.substr(
        result.output.size() > 4'000 ? result.output.size() - 4'000 : 0);

    const std::string stats = sim.read("stats.json");
    EXPECT_GE(figure(stats, "counter_wraps"), 1u);
    EXPECT_EQ(figure(stats, "visits"), run_ms / visit_every_ms + 1);
    EXPECT_GE(figure(stats, "largest_free_visit_min"), figure(stats, "largest_free_baseline"));

    // "visit N ms T heap_used U largest_free_block L free_blocks F", one line per visit.
    std::istringstream lines(sim.read("visits.txt"));
    std::vector<std::uint64_t> used;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        std::uint64_t value = 0;
        while (words >> word) {
            if (word == "heap_used" && words >> value) {
                used.push_back(value);
            }
        }
    }
    ASSERT_EQ(used.size(), figure(stats, "visits"));
    // The first visit warms pools and caches up; the rest split into halves. Between visits
    // with the queue at the same length the heap still differs by tens of bytes with the texts
    // the rows show (progress figures, job names); a job is worth over 2 KiB, and a leak of even
    // the smallest block per visit exceeds the slack within a simulated day.
    constexpr std::uint64_t text_slack = 256;
    const auto middle = used.begin() + static_cast<std::ptrdiff_t>(used.size() / 2);
    const std::uint64_t first_half_most = *std::max_element(used.begin() + 1, middle);
    const std::uint64_t second_half_most = *std::max_element(middle, used.end());
    EXPECT_LE(second_half_most, first_half_most + text_slack);
    std::cout << "soak (panel): " << hours << " simulated hours; " << stats;
}

TEST(SoakRunTest, DaysOfUptimeWithAVisitorLeaveTheHeapAsTheyFoundIt) {
    const std::uint64_t hours = soak_hours();
    ASSERT_GE(hours, 1u);
    const std::uint64_t run_ms = hours * ms_per_hour;
    constexpr std::uint64_t visit_every_ms = 20 * 60 * 1'000;
    // The counter starts so far before its wrap that the wrap falls inside the run.
    const std::uint64_t start_counter =
        counter_turn - std::min(run_ms * ticks_per_ms, counter_turn) / 2;

    const SimProcess sim(KORVA_SOAK_PROGRAM);
    const SimRun result = sim.run(
        "--headless --script '" KORVA_SOAK_VISIT "' --expected-log '" KORVA_SOAK_EXPECTED_LOG
        "' --run-ms " +
        std::to_string(run_ms) + " --visit-every " + std::to_string(visit_every_ms) +
        " --pass-ms 10 --idle-pass-ms 1000 --start-counter " + std::to_string(start_counter) +
        " --steady-heap --visit-log visits.txt --stats-json stats.json");
    // The simulator itself fails the run on a heap off its baseline, a clock going backwards
    // or an unexpected log record, and says which.
    ASSERT_EQ(result.status, 0) << result.output.substr(
        result.output.size() > 4'000 ? result.output.size() - 4'000 : 0);

    const std::string stats = sim.read("stats.json");
    EXPECT_EQ(figure(stats, "virtual_ms"), run_ms);
    EXPECT_GE(figure(stats, "counter_wraps"), 1u);
    EXPECT_EQ(figure(stats, "visits"), run_ms / visit_every_ms + 1);
    EXPECT_EQ(figure(stats, "heap_visit_max"), figure(stats, "heap_baseline"));
    EXPECT_GE(figure(stats, "largest_free_visit_min"), figure(stats, "largest_free_baseline"));

    const std::string visits = sim.read("visits.txt");
    std::cout << "soak: " << hours << " simulated hours; " << stats;
    std::cout << "soak: heap at the start of the first visits and the last:\n"
              << visits.substr(0,
                               visits.find('\n', visits.find('\n', visits.find('\n') + 1) + 1) + 1)
              << visits.substr(visits.rfind('\n', visits.size() - 2) + 1);
}

class HeapExhaustionRunTest : public ::testing::Test {
protected:
    // The most heap the program takes in its first seconds, from the simulator's own figures.
    std::uint64_t heap_needed() {
        const SimRun result = sim.run("--headless --run-ms 2000 --stats-json need.json");
        EXPECT_EQ(result.status, 0) << result.output;
        return figure(sim.read("need.json"), "heap_peak");
    }

    SimProcess sim{KORVA_PANEL_SOAK_PROGRAM};
};

TEST_F(HeapExhaustionRunTest, StartUpBelowTheNeedEndsInOneAllocationFailure) {
    const std::uint64_t need = heap_needed();
    ASSERT_GT(need, 0u);
    // A block of the heap's own fails as "allocation of N bytes failed"; the block of a
    // component instance, when that is what no longer fits, fails as the component handle's
    // allocation does.
    const std::regex failure("(allocation of [0-9]+ bytes failed|called `Option::unwrap\\(\\)` on "
                             "a `None` value)\n");
    bool heap_block_failed = false;
    // Heap blocks from almost nothing to just below the need, each a separate start-up.
    for (std::uint64_t cap = 16; cap < need; cap += std::max<std::uint64_t>(need / 40, 16)) {
        const SimRun result =
            sim.run("--headless --run-ms 2000 --heap-limit " + std::to_string(cap));
        EXPECT_EQ(result.status, 1) << "cap " << cap << "\n" << result.output;
        // The fatal message, reported once, and nothing else: no sanitizer report, no line
        // of a panel that went on regardless.
        EXPECT_TRUE(std::regex_match(result.output, failure)) << "cap " << cap << "\n"
                                                              << result.output;
        heap_block_failed = heap_block_failed || result.output.starts_with("allocation of ");
    }
    EXPECT_TRUE(heap_block_failed);
}

} // namespace
} // namespace korva::sim
