/*
 * Checks a set of row numbers that is either a sorted list or a state meaning all rows.
 */
#include "core/models/tracked_rows.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

std::vector<std::uint32_t> rows_of(const TrackedRows& tracked) {
    return {tracked.rows().begin(), tracked.rows().end()};
}

TEST(TrackedRowsTest, InsertKeepsTheListSortedWithoutDuplicates) {
    TrackedRows tracked;
    for (std::uint32_t row : {7u, 2u, 9u, 2u, 0u, 7u}) {
        tracked.insert(row);
    }
    EXPECT_EQ(rows_of(tracked), (std::vector<std::uint32_t>{0, 2, 7, 9}));
    EXPECT_TRUE(tracked.contains(7));
    EXPECT_FALSE(tracked.contains(8));
}

TEST(TrackedRowsTest, AllRowsContainsEveryRowAndIsNoList) {
    TrackedRows all = TrackedRows::all_rows();
    // Adding a single row must not narrow the set from all rows to a list of one.
    all.insert(4);
    EXPECT_TRUE(all.is_all_rows());
    // The list is empty in this state too, so it cannot be read as "no rows" without asking
    // is_all_rows().
    EXPECT_TRUE(all.rows().empty());
    EXPECT_TRUE(all.contains(4000000000u));
    EXPECT_NE(all, TrackedRows()) << "distinct from the empty list";

    TrackedRows list;
    list.insert(1);
    list.set_all_rows();
    EXPECT_EQ(list, TrackedRows::all_rows());
    // Clearing leaves the all-rows state as well, back to an empty list.
    list.clear();
    EXPECT_EQ(list, TrackedRows());
    EXPECT_FALSE(list.contains(1));
}

} // namespace
} // namespace korva
