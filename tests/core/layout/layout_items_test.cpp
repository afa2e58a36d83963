#include "core/layout/detail/layout_items.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva::detail {
namespace {

// The smallest positive float: a third of it rounds to zero, so a pass that shares it out in
// thirds moves nothing.
constexpr float TINY = std::numeric_limits<float>::denorm_min();

struct RemainderCase {
    const char* name;
    std::vector<float> stretch;
    float pref;
    float space;
    std::vector<float> sizes;
};

// What a pass cannot share out goes to a single cell: the one with the largest stretch, the
// later one on ties, or the first when no cell has stretch.
TEST(LayoutItemsTest, RemainderThatRoundsAwayGoesToOneCell) {
    const RemainderCase cases[] = {
        {"grow, equal stretch: the last", {1, 1, 1}, 0, TINY, {0, 0, TINY}},
        {"grow, largest stretch", {1, 3, 2}, 0, TINY, {0, TINY, 0}},
        {"grow, no stretch: the first", {0, 0, 0}, 0, TINY, {TINY, 0, 0}},
        // Three of TINY in two: TINY too much, a third of it each rounds to zero.
        {"shrink, equal stretch: the last", {1, 1, 1}, TINY, 2 * TINY, {TINY, TINY, 0}},
        {"shrink, no stretch: the first", {0, 0, 0}, TINY, 2 * TINY, {0, TINY, TINY}},
    };
    for (const RemainderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LayoutData> data;
        for (float stretch : c.stretch) {
            data.push_back(LayoutData{.min = 0, .max = 1, .pref = c.pref, .stretch = stretch});
        }
        layout_items(data, 0, c.space, 0);
        for (std::size_t i = 0; i < data.size(); ++i) {
            EXPECT_EQ(data[i].size, c.sizes[i]) << "cell " << i;
        }
    }
}

// 1e8 + 1 is 1e8 in a float, so growing the second cell by the 1 left changes nothing; the
// distribution must end there rather than repeat the same pass.
TEST(LayoutItemsTest, PassThatTheFloatsAbsorbEndsTheDistribution) {
    std::vector<LayoutData> data = {
        {.min = -1e8f, .max = -1e8f, .pref = -1e8f, .stretch = 1},
        {.min = 0, .max = 1e10f, .pref = 1e8f, .stretch = 1},
    };
    layout_items(data, 0, 1, 0);
    EXPECT_EQ(data[0].size, -1e8f);
    EXPECT_EQ(data[1].size, 1e8f);
    EXPECT_EQ(data[1].pos, -1e8f);
}

// The 1 left is too small for the large cell to absorb, but its even share still nudges a cell
// of a tiny stretch forward by 1e-30 a pass, without ever changing the sum: a pass that moves
// something but hands out nothing. Left alone, that repeats for millions of passes; instead the
// passes end after at most two per cell, the rest going to a single cell.
TEST(LayoutItemsTest, PassesThatOnlyNudgeATinyCellEndTheDistribution) {
    std::vector<LayoutData> data = {
        {.min = -1e8f, .max = -1e8f, .pref = -1e8f, .stretch = 1},
        {.min = 0, .max = 1e10f, .pref = 1e8f, .stretch = 1},
        {.min = 0, .max = 1e10f, .pref = 1e-30f, .stretch = 1e-30f},
    };
    layout_items(data, 0, 1, 0);
    EXPECT_EQ(data[0].size, -1e8f);
    EXPECT_EQ(data[1].size, 1e8f);
    EXPECT_GT(data[2].size, 1e-30f);
    EXPECT_LT(data[2].size, 1e-28f);
}

TEST(LayoutItemsTest, PositionsFollowSizesAndSpacing) {
    // 300 of space between two gaps of 10; 100 each; each cell starts 10 after the last ends.
    std::vector<LayoutData> data(3, LayoutData{.min = 0, .max = 1000, .pref = 0, .stretch = 1});
    layout_items(data, 5, 320, 10);
    for (std::size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(data[i].size, 100);
        EXPECT_EQ(data[i].pos, 5 + 110 * static_cast<float>(i));
    }
}

} // namespace
} // namespace korva::detail
