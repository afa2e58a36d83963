/*
 * Feeds made-up heap figures to a HeapWatch as successive visits and checks its baseline,
 * extremes, log and failure messages. The first visit is only logged, the second fixes the
 * baseline, and later ones are measured against it; the constructor's flag decides whether a
 * deviation is reported as a failure.
 */
#include "board/simulator/heap_watch.h"

#include <gtest/gtest.h>

namespace korva::sim {
namespace {

// Sets just the three figures these tests depend on and leaves the rest at their defaults.
FirstFitHeapStats heap(std::size_t used, std::size_t largest_free, std::size_t free_blocks = 1) {
    return {.used_bytes = used, .largest_free_block = largest_free, .free_blocks = free_blocks};
}

TEST(HeapWatchTest, TheSecondVisitSetsTheBaseline) {
    HeapWatch watch(true);
    // The first visit finds the heap before the panel's pools have grown: no baseline yet.
    EXPECT_FALSE(watch.record(0, heap(4'000, 200'000)).has_value());
    EXPECT_EQ(watch.baseline(), nullptr);
    EXPECT_FALSE(watch.record(1'000, heap(4'400, 199'000)).has_value());
    ASSERT_NE(watch.baseline(), nullptr);
    EXPECT_EQ(watch.baseline()->used, 4'400u);
    // A larger largest block and a different number of free blocks pass the steady check, as long
    // as the use equals the baseline.
    EXPECT_FALSE(watch.record(2'000, heap(4'400, 199'500, 2)).has_value());
    EXPECT_EQ(watch.most_used_after_baseline(), 4'400u);
    // The baseline visit counts too: the smaller of 199000 and 199500 is its own figure.
    EXPECT_EQ(watch.smallest_largest_free_after_baseline(), 199'000u);
    EXPECT_EQ(watch.format_log(),
              "visit 1 ms 0 heap_used 4000 largest_free_block 200000 free_blocks 1\n"
              "visit 2 ms 1000 heap_used 4400 largest_free_block 199000 free_blocks 1\n"
              "visit 3 ms 2000 heap_used 4400 largest_free_block 199500 free_blocks 2\n");
}

TEST(HeapWatchTest, TheSteadyCheckNamesTheVisitThatMissedTheBaseline) {
    struct Case {
        FirstFitHeapStats third;
        const char* message;
    };
    // Use must match exactly, so 16 bytes less fails just as 16 more does. The largest free block
    // fails here for being 24 bytes smaller.
    const Case cases[] = {
        {heap(4'416, 199'000), "visit 3 at 2000 ms: 4416 heap bytes in use, the baseline is 4400"},
        {heap(4'384, 199'000), "visit 3 at 2000 ms: 4384 heap bytes in use, the baseline is 4400"},
        {heap(4'400, 198'976),
         "visit 3 at 2000 ms: the largest free block is 198976 bytes, the baseline's is 199000"},
    };
    for (const Case& c : cases) {
        HeapWatch watch(true);
        static_cast<void>(watch.record(0, heap(4'000, 200'000)));
        static_cast<void>(watch.record(1'000, heap(4'400, 199'000)));
        const std::optional<std::pmr::string> failure = watch.record(2'000, c.third);
        ASSERT_TRUE(failure.has_value()) << c.message;
        EXPECT_EQ(*failure, c.message);
    }
}

TEST(HeapWatchTest, WithoutTheSteadyCheckOnlyTheFiguresAreKept) {
    HeapWatch watch(false);
    static_cast<void>(watch.record(0, heap(4'000, 200'000)));
    static_cast<void>(watch.record(1'000, heap(4'400, 199'000)));
    // More than double the baseline's use, yet no failure; the visit still moves both extremes.
    EXPECT_FALSE(watch.record(2'000, heap(9'000, 100'000)).has_value());
    EXPECT_EQ(watch.most_used_after_baseline(), 9'000u);
    EXPECT_EQ(watch.smallest_largest_free_after_baseline(), 100'000u);
}

} // namespace
} // namespace korva::sim
