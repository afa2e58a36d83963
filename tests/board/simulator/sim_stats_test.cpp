/*
 * Holds the text and JSON forms of a run's figures to exact strings, so a changed name, order,
 * separator or line end fails here. One constant set of figures serves every test; those that need
 * a run without soak figures or with heap owners change a copy. The owner breakdown has byte and
 * block counts that add up, and is checked for single rows and entries.
 */
#include "board/simulator/sim_stats.h"

#include <gtest/gtest.h>

namespace korva::sim {
namespace {

// heap_owners keeps its default here, which is why the exact strings below end without an owner
// breakdown.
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

// The field largest_free is printed as largest_free_block. soak_run has no line of its own; it
// lets in the last six, from counter_wraps on.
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

// The copy keeps its visits, baselines and wraps, so it is the flag alone, not zero values, that
// leaves their lines out.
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

// One owner with bytes at the peak only, one class with a name and one without.
HeapOwnerTable sample_owners() {
    HeapOwnerTable table;
    auto& peak = table.at_peak;
    // Each entry is bytes, then blocks. With the 600 in 2 below, this makes 920 bytes in 12
    // blocks, the numbers behind header_bytes and used_bytes.
    peak.owners[static_cast<std::size_t>(HeapOwner::BindingHolder)] = {320, 10};
    peak.owners[static_cast<std::size_t>(HeapOwner::ComponentInstance)] = {600, 2};
    // The two classes divide the component instances between them: 400 + 200 = 600 bytes, 1 + 1 =
    // 2 blocks.
    peak.classes[0] = {400, 1};
    peak.classes[1] = {200, 1};
    peak.header_bytes = 12 * FirstFitHeap::HEADER;
    peak.used_bytes = 920 + peak.header_bytes;
    table.at_end = peak;
    // Clearing this owner leaves 2 blocks with 600 bytes, so the headers and used bytes must be
    // set again to match.
    table.at_end.owners[static_cast<std::size_t>(HeapOwner::BindingHolder)] = {};
    table.at_end.header_bytes = 2 * FirstFitHeap::HEADER;
    table.at_end.used_bytes = 600 + table.at_end.header_bytes;
    // Static, so the address kept in the table outlives this function.
    static const int identity = 0;
    // The name shown is cut from the signature text: what follows "T = " up to the bracket,
    // korva::HomePage.
    table.classes[0] = {&identity, "const char* f() [with T = korva::HomePage]"};
    // An address only for printing, never to be dereferenced: with no name, the row becomes
    // class@0x1a2b4.
    table.classes[1] = {reinterpret_cast<const void*>(0x1a2b4), nullptr};
    table.class_count = 2;
    return table;
}

TEST(SimStatsTest, TheHeapByOwnerFollowsTheFigures) {
    SimStats run = sample;
    run.soak_run = false;
    run.heap_owners = sample_owners();
    const std::pmr::string text = format_stats_text(run);
    EXPECT_EQ(text.find("passes 1200\n"), 0u) << text;
    for (const char* row : {"binding_holders", "component_instances", "  korva::HomePage",
                            "  class@0x1a2b4", "block_headers", "outside the largest free block"}) {
        EXPECT_NE(text.find(row), std::pmr::string::npos) << row << "\n" << text;
    }
    // Owners that hold nothing at the peak or at the end have no row.
    EXPECT_EQ(text.find("timers"), std::pmr::string::npos) << text;

    const std::pmr::string json = format_stats_json(run);
    // Used bytes count the headers too: 920 of contents plus 12 headers.
    EXPECT_NE(json.find("\"heap_owners\": {\"at_peak\": {\"used\": " +
                        std::to_string(920 + 12 * FirstFitHeap::HEADER)),
              std::pmr::string::npos)
        << json;
    EXPECT_NE(json.find("\"binding_holders\": {\"bytes\": 320, \"blocks\": 10}"),
              std::pmr::string::npos)
        << json;
    EXPECT_NE(json.find("\"korva::HomePage\": {\"bytes\": 400, \"blocks\": 1}"),
              std::pmr::string::npos)
        << json;
    // The breakdown comes last, so its closing brace meets the one of the whole object.
    EXPECT_EQ(json.substr(json.size() - 3), "}}\n") << json;
}

} // namespace
} // namespace korva::sim
