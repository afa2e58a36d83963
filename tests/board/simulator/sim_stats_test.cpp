#include "board/simulator/sim_stats.h"

#include <gtest/gtest.h>

namespace korva::sim {
namespace {

const SimStats sample = {.passes = 1200,
                         .frames_drawn = 31,
                         .pixels_redrawn = 261'120,
                         .heap_current = 18'000,
                         .heap_peak = 40'960,
                         .heap_limit = 204'800,
                         .largest_free = 186'000,
                         .virtual_ms = 86'400'000,
                         .soak_run = true,
                         .counter_wraps = 1,
                         .visits = 49,
                         .heap_baseline = 17'984,
                         .heap_visit_max = 17'984,
                         .largest_free_baseline = 186'016,
                         .largest_free_visit_min = 186'016};

TEST(SimStatsTest, OneLinePerFigure) {
    EXPECT_EQ(format_stats_text(sample), "passes 1200\n"
                                         "frames_drawn 31\n"
                                         "pixels_redrawn 261120\n"
                                         "heap_current 18000\n"
                                         "heap_peak 40960\n"
                                         "heap_limit 204800\n"
                                         "largest_free_block 186000\n"
                                         "virtual_ms 86400000\n"
                                         "counter_wraps 1\n"
                                         "visits 49\n"
                                         "heap_baseline 17984\n"
                                         "heap_visit_max 17984\n"
                                         "largest_free_baseline 186016\n"
                                         "largest_free_visit_min 186016\n");
}

TEST(SimStatsTest, AnOrdinaryRunHasNoSoakFigures) {
    SimStats run = sample;
    run.soak_run = false;
    EXPECT_EQ(format_stats_text(run), "passes 1200\n"
                                      "frames_drawn 31\n"
                                      "pixels_redrawn 261120\n"
                                      "heap_current 18000\n"
                                      "heap_peak 40960\n"
                                      "heap_limit 204800\n"
                                      "largest_free_block 186000\n"
                                      "virtual_ms 86400000\n");
    EXPECT_EQ(format_stats_json(run),
              "{\"passes\": 1200, \"frames_drawn\": 31, \"pixels_redrawn\": 261120, "
              "\"heap_current\": 18000, \"heap_peak\": 40960, \"heap_limit\": 204800, "
              "\"largest_free_block\": 186000, \"virtual_ms\": 86400000}\n");
}

TEST(SimStatsTest, TheSameFiguresAsOneJsonObject) {
    EXPECT_EQ(format_stats_json(sample),
              "{\"passes\": 1200, \"frames_drawn\": 31, \"pixels_redrawn\": 261120, "
              "\"heap_current\": 18000, \"heap_peak\": 40960, \"heap_limit\": 204800, "
              "\"largest_free_block\": 186000, \"virtual_ms\": 86400000, \"counter_wraps\": 1, "
              "\"visits\": 49, \"heap_baseline\": 17984, \"heap_visit_max\": 17984, "
              "\"largest_free_baseline\": 186016, \"largest_free_visit_min\": 186016}\n");
}

} // namespace
} // namespace korva::sim
