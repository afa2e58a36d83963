/*
 * Feeds LoopFigures hand-made pass times, durations and pixel counts, then checks the rates and
 * text lines it derives. Time is passed in as an argument, so the results don't depend on the
 * host's speed. A pass given no pixel count still counts as a pass but not as a frame.
 */
#include "board/simulator/loop_figures.h"

#include <gtest/gtest.h>

namespace korva::sim {
namespace {

using namespace std::chrono_literals;
using Clock = LoopFigures::Clock;

const Clock::time_point start{};

TEST(LoopFiguresTest, RatesAreCountedOverHalfSeconds) {
    LoopFigures figures(start);
    // A pass every 10 ms, a frame in every second one.
    for (int pass = 1; pass <= 49; ++pass) {
        figures.count_pass(start + pass * 10ms, 1ms,
                           pass % 2 == 0 ? std::optional<std::uint64_t>(100) : std::nullopt);
    }
    EXPECT_EQ(figures.passes_per_second(), 0.0); // the first half second has not passed
    // This pass closes the half second and is counted in it: 50 passes in 0.5 s give 100 per
    // second, and 24 even passes plus this one give 50 frames per second.
    figures.count_pass(start + 500ms, 1ms, 100);
    EXPECT_DOUBLE_EQ(figures.passes_per_second(), 100.0);
    EXPECT_DOUBLE_EQ(figures.frames_per_second(), 50.0);
    // The next half second starts afresh: a quarter of the passes, none drawing.
    for (int pass = 1; pass <= 13; ++pass) {
        figures.count_pass(start + 500ms + pass * 40ms, 1ms, std::nullopt);
    }
    // Twelve passes reach only 480 ms, so the thirteenth closes the period at 520 ms; the rate
    // divides by that real length, giving 25 per second, not 26.
    EXPECT_DOUBLE_EQ(figures.passes_per_second(), 13 / 0.52);
    EXPECT_DOUBLE_EQ(figures.frames_per_second(), 0.0);
}

TEST(LoopFiguresTest, TheLastFrameIsTheLastPassThatDrew) {
    LoopFigures figures(start);
    figures.count_pass(start + 10ms, 2500us, 1234);
    figures.count_pass(start + 20ms, 100us, std::nullopt);
    EXPECT_EQ(figures.lines()[1], "last frame 1234 px, 2.50 ms on host");
}

TEST(LoopFiguresTest, BeforeAnyFrameTheOverlaySaysSo) {
    LoopFigures figures(start);
    figures.count_pass(start + 10ms, 1ms, std::nullopt);
    EXPECT_EQ(figures.lines()[1], "last frame: none yet");
}

TEST(LoopFiguresTest, TheHeapsPeakIsTheHighestSinceTheStart) {
    struct Case {
        std::size_t pass_peak;
        std::size_t peak_since_start;
        const char* line;
    };
    // The pass's peak and the peak since the start are given separately, and the larger is shown:
    // 81584 over 70000, then 90000 over 81584.
    for (const Case& c : {Case{70'000, 81'584, "heap 66112 bytes in use, peak 81584"},
                          Case{90'000, 81'584, "heap 66112 bytes in use, peak 90000"}}) {
        LoopFigures figures(start);
        FirstFitHeapStats heap;
        heap.used_bytes = 66'112;
        heap.peak_used_bytes = c.pass_peak;
        heap.largest_free_block = 137'680;
        figures.set_heap(heap, c.peak_since_start);
        const std::pmr::vector<std::pmr::string> lines = figures.lines();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[2], c.line);
        EXPECT_EQ(lines[3], "largest free block 137680 bytes");
    }
}

} // namespace
} // namespace korva::sim
