#include "board/simulator/visit_schedule.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva::sim {
namespace {

// Runs the schedule like the simulator: a pass, then maybe a visit that lasts visit_ms.
struct ScheduledRun {
    std::vector<std::uint64_t> visit_starts;
    std::vector<std::uint32_t> steps;
};

ScheduledRun run(VisitSchedule schedule, std::uint64_t until_ms, std::uint64_t visit_ms) {
    ScheduledRun result;
    std::uint64_t now = 0;
    std::uint64_t visit_ends = 0;
    while (now < until_ms) {
        const std::uint32_t step = schedule.next_step(now, now < visit_ends);
        result.steps.push_back(step);
        now += step;
        if (now >= visit_ends && schedule.starts_visit(now)) {
            result.visit_starts.push_back(now);
            visit_ends = now + visit_ms;
        }
    }
    return result;
}

TEST(VisitScheduleTest, VisitsComeAtTheIntervalWithIdlePassesBetween) {
    const ScheduledRun result = run(VisitSchedule(1'000, 10, 300), 3'000, 50);
    EXPECT_EQ(result.visit_starts, (std::vector<std::uint64_t>{10, 1'000, 2'000, 3'000}));
    // The first visit starts after the first pass and takes 10 ms passes for its 50 ms, to 60;
    // then idle passes of 300 ms, the last one shortened to land on the next visit at 1000.
    const std::vector<std::uint32_t> first{10, 10, 10, 10, 10, 10, 300, 300, 300, 40};
    EXPECT_EQ(std::vector<std::uint32_t>(result.steps.begin(), result.steps.begin() + 10), first);
}

TEST(VisitScheduleTest, AVisitLongerThanTheIntervalIsFollowedAtOnce) {
    const ScheduledRun result = run(VisitSchedule(100, 10, 50), 400, 150);
    EXPECT_EQ(result.visit_starts, (std::vector<std::uint64_t>{10, 160, 310}));
}

TEST(VisitScheduleTest, WithoutAnIntervalTheScriptIsPlayedOnceAtThePassStep) {
    VisitSchedule schedule(std::nullopt, 16, 1'000);
    EXPECT_TRUE(schedule.starts_visit(0));
    EXPECT_FALSE(schedule.starts_visit(1'000'000));
    EXPECT_EQ(schedule.next_step(5, false), 16u);
    EXPECT_EQ(schedule.visits(), 1u);
}

} // namespace
} // namespace korva::sim
