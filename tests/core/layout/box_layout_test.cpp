#include "core/base/allocator.h"
#include "core/layout/box_layout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

std::vector<LayoutItemInfo> cells_of(const std::vector<LayoutInfo>& constraints) {
    std::vector<LayoutItemInfo> cells;
    for (const LayoutInfo& constraint : constraints) {
        cells.push_back(LayoutItemInfo{.constraint = constraint});
    }
    return cells;
}

Slice<LayoutItemInfo> slice_of(const std::vector<LayoutItemInfo>& cells) {
    return Slice<LayoutItemInfo>::from_slice(cells.data(),
                                             static_cast<std::uint32_t>(cells.size()));
}

std::vector<float> solve(const BoxLayoutParams& params,
                         std::span<const std::uint32_t> repeater_table = {}) {
    const SharedVector<float> cache = solve_box_layout(params, repeater_table);
    return std::vector<float>(cache.begin(), cache.end());
}

// Equal within a few units in the last place, or both not-a-number.
::testing::AssertionResult same_float(float expected, float actual) {
    if (std::isnan(expected) && std::isnan(actual)) {
        return ::testing::AssertionSuccess();
    }
    const ::testing::internal::FloatingPoint<float> e(expected);
    const ::testing::internal::FloatingPoint<float> a(actual);
    if (e.AlmostEquals(a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

struct SolveCase {
    const char* name;
    std::vector<LayoutInfo> cells;
    float size = 0;
    float spacing = 0;
    Padding padding;
    BoxAlignment alignment = BoxAlignment::Stretch;
    std::vector<float> pos;
    std::vector<float> sizes;
};

void expect_solution(const SolveCase& c) {
    SCOPED_TRACE(c.name);
    const std::vector<LayoutItemInfo> cells = cells_of(c.cells);
    const std::vector<float> cache = solve(BoxLayoutParams{.size = c.size,
                                                           .spacing = c.spacing,
                                                           .padding = c.padding,
                                                           .alignment = c.alignment,
                                                           .cells = slice_of(cells)});
    ASSERT_EQ(cache.size(), 2 * c.cells.size());
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
        EXPECT_TRUE(same_float(c.pos[i], cache[2 * i])) << "position of cell " << i;
        EXPECT_TRUE(same_float(c.sizes[i], cache[2 * i + 1])) << "size of cell " << i;
    }
}

TEST(SolveBoxLayoutTest, StretchSharesTheDifference) {
    const std::vector<LayoutInfo> three_of_100_without_stretch = {
        {.preferred = 100, .stretch = 0},
        {.preferred = 100, .stretch = 0},
        {.preferred = 100, .stretch = 0},
    };
    const SolveCase cases[] = {
        // The 200 left over goes 1 : 2.
        {.name = "stretch 1 : 2",
         .cells = {{.preferred = 100, .stretch = 1}, {.preferred = 100, .stretch = 2}},
         .size = 400,
         .pos = {0, 100 + 200.0f / 3},
         .sizes = {100 + 200.0f / 3, 100 + 400.0f / 3}},
        // The second cell can take 50 more, which it reaches when the first has grown 25; the
        // first then takes everything else: 400 - 150.
        {.name = "a maximum stops one cell",
         .cells = {{.preferred = 100, .stretch = 1}, {.max = 150, .preferred = 100, .stretch = 2}},
         .size = 400,
         .pos = {0, 250},
         .sizes = {250, 150}},
        // No cell has stretch, so all weigh the same: 30 too much is 10 off each.
        {.name = "shrink evenly when the stretch sum is 0",
         .cells = three_of_100_without_stretch,
         .size = 270,
         .pos = {0, 90, 180},
         .sizes = {90, 90, 90}},
        // And 90 over is 30 more for each.
        {.name = "grow evenly when the stretch sum is 0",
         .cells = three_of_100_without_stretch,
         .size = 390,
         .pos = {0, 130, 260},
         .sizes = {130, 130, 130}},
        // The cells have 210 - 10 = 200 between them: the first may not go below 50 % of it,
        // the second's 500 is cut to all of it; the 100 too much comes off the second alone.
        {.name = "min_percent of the room between the gaps",
         .cells = {{.min_percent = 50, .preferred = 20}, {.preferred = 500}},
         .size = 210,
         .spacing = 10,
         .pos = {0, 110},
         .sizes = {100, 100}},
        // The first may have 25 % of 400; of the 400 to share it takes 100, the second the
        // remaining 300.
        {.name = "max_percent",
         .cells = {{.max_percent = 25}, {}},
         .size = 400,
         .pos = {0, 100},
         .sizes = {100, 300}},
        // Two gaps of 20 leave 200 for two equal cells.
        {.name = "spacing",
         .cells = {{}, {}},
         .size = 220,
         .spacing = 20,
         .pos = {0, 120},
         .sizes = {100, 100}},
        {.name = "padding",
         .cells = {{}},
         .size = 200,
         .padding = {.begin = 10, .end = 20},
         .pos = {10},
         .sizes = {170}},
        // 300 wanted in 200 leaves nothing to align, so the cells shrink as if stretched.
        {.name = "start alignment without space to spare",
         .cells = {{.preferred = 150}, {.preferred = 150}},
         .size = 200,
         .alignment = BoxAlignment::Start,
         .pos = {0, 100},
         .sizes = {100, 100}},
    };
    for (const SolveCase& c : cases) {
        expect_solution(c);
    }
}

// A stretch so small that the step (room / stretch) and the share (left / stretch sum)
// overflow to infinity: the cells still move by exactly their share, never past their bounds.
TEST(SolveBoxLayoutTest, TinyStretchesMoveCellsByTheirShare) {
    constexpr float tiny = 1e-38f;
    const SolveCase cases[] = {
        {.name = "an unbounded cell grows by what is left",
         .cells = {{.preferred = 10, .stretch = tiny}},
         .size = 100,
         .pos = {0},
         .sizes = {100}},
        {.name = "a cell shrinks by the excess",
         .cells = {{.preferred = 200, .stretch = tiny}},
         .size = 100,
         .pos = {0},
         .sizes = {100}},
        {.name = "a cell shrinks no further than its minimum",
         .cells = {{.min = 80, .preferred = 200, .stretch = tiny}, {.min = 50, .preferred = 50}},
         .size = 100,
         .pos = {0, 80},
         .sizes = {80, 50}},
        {.name = "tiny stretches share in proportion",
         .cells = {{.stretch = tiny}, {.stretch = 3 * tiny}},
         .size = 100,
         .pos = {0, 25},
         .sizes = {25, 75}},
        // A cell without stretch among stretched ones stays at its preferred size.
        {.name = "no stretch beside a tiny one",
         .cells = {{.preferred = 10, .stretch = 0}, {.stretch = tiny}},
         .size = 100,
         .pos = {0, 10},
         .sizes = {10, 90}},
    };
    for (const SolveCase& c : cases) {
        expect_solution(c);
    }
}

TEST(SolveBoxLayoutTest, AlignmentPlacesCellsOfPreferredSize) {
    const std::vector<LayoutInfo> two_of_50 = {{.preferred = 50}, {.preferred = 50}};
    const SolveCase cases[] = {
        // 5 of padding, then 50, a gap of 10, and the second.
        {.name = "start",
         .cells = two_of_50,
         .size = 200,
         .spacing = 10,
         .padding = {.begin = 5, .end = 7},
         .alignment = BoxAlignment::Start,
         .pos = {5, 65},
         .sizes = {50, 50}},
        // 100 free; the cells and their gap of 10 end at 200.
        {.name = "end",
         .cells = two_of_50,
         .size = 200,
         .spacing = 10,
         .alignment = BoxAlignment::End,
         .pos = {90, 150},
         .sizes = {50, 50}},
        // Half of what the cells and the gap leave, 90, on each side.
        {.name = "center",
         .cells = two_of_50,
         .size = 200,
         .spacing = 10,
         .alignment = BoxAlignment::Center,
         .pos = {45, 105},
         .sizes = {50, 50}},
        // 140 free in two gaps of 70.
        {.name = "space-between",
         .cells = {{.preferred = 20}, {.preferred = 20}, {.preferred = 20}},
         .size = 200,
         .alignment = BoxAlignment::SpaceBetween,
         .pos = {0, 90, 180},
         .sizes = {20, 20, 20}},
        // A single cell starts at the beginning; the gap it would have is never used.
        {.name = "space-between of one cell",
         .cells = {{.preferred = 20}},
         .size = 200,
         .alignment = BoxAlignment::SpaceBetween,
         .pos = {0},
         .sizes = {20}},
        // 100 free: 50 around each cell, half of it before the first.
        {.name = "space-around",
         .cells = two_of_50,
         .size = 200,
         .alignment = BoxAlignment::SpaceAround,
         .pos = {25, 125},
         .sizes = {50, 50}},
        // 100 free in three equal gaps.
        {.name = "space-evenly",
         .cells = two_of_50,
         .size = 200,
         .alignment = BoxAlignment::SpaceEvenly,
         .pos = {100.0f / 3, 50 + 200.0f / 3},
         .sizes = {50, 50}},
    };
    for (const SolveCase& c : cases) {
        expect_solution(c);
    }
}

// Broken inputs give broken numbers, never a failure or a hang.
TEST(SolveBoxLayoutTest, NotANumberInputsDoNotFail) {
    const std::vector<LayoutInfo> of_30_and_50 = {{.preferred = 30}, {.preferred = 50}};
    const SolveCase cases[] = {
        // There is no space to compare with, so the cells keep what they want.
        {.name = "size", .cells = of_30_and_50, .size = NaN, .pos = {0, 30}, .sizes = {30, 50}},
        {.name = "padding",
         .cells = {{.preferred = 30}},
         .size = 200,
         .padding = {.begin = NaN},
         .pos = {NaN},
         .sizes = {30}},
        // Every position after the first includes the gap.
        {.name = "spacing",
         .cells = of_30_and_50,
         .size = 400,
         .spacing = NaN,
         .pos = {0, NaN},
         .sizes = {30, 50}},
        {.name = "spacing, start alignment",
         .cells = of_30_and_50,
         .size = 400,
         .spacing = NaN,
         .alignment = BoxAlignment::Start,
         .pos = {0, NaN},
         .sizes = {30, 50}},
        // The stretch sum is not a number, so the cells weigh the same: 100 more each.
        {.name = "stretch",
         .cells = {{.preferred = 100, .stretch = NaN}, {.preferred = 100}},
         .size = 400,
         .pos = {0, 200},
         .sizes = {200, 200}},
        // A preferred size clamped into [0, 400] is the bound that is a number, 400; 100 too
        // much over two equal stretches is 50 off each.
        {.name = "preferred",
         .cells = {{.preferred = NaN}, {.preferred = 100}},
         .size = 400,
         .pos = {0, 350},
         .sizes = {350, 50}},
        // The bounds that are numbers remain: 0 and the whole room.
        {.name = "min and max",
         .cells = {{.max = NaN, .min = NaN, .preferred = 500}},
         .size = 200,
         .pos = {0},
         .sizes = {200}},
        {.name = "percentages",
         .cells = {{.max_percent = NaN, .min_percent = NaN}, {}},
         .size = 200,
         .pos = {0, 100},
         .sizes = {100, 100}},
        // An infinite weight leaves a common step of 300 / inf = 0: nothing grows.
        {.name = "infinite stretch",
         .cells = {{.preferred = 100, .stretch = INF}, {.preferred = 100}},
         .size = 400,
         .pos = {0, 100},
         .sizes = {100, 100}},
    };
    for (const SolveCase& c : cases) {
        expect_solution(c);
    }
}

// A padding of minus the largest float leaves the cells nearly that much room; the last pass
// brings every cell to its bound, so no cell is left to take what the floats could not share.
TEST(SolveBoxLayoutTest, APassThatBoundsEveryCellLeavesNoRemainderToPlace) {
    std::vector<LayoutItemInfo> cells = cells_of({
        {.max = NaN, .min = -140.528f, .min_percent = -968.75f, .stretch = 0},
        {.max = NaN, .min_percent = NaN, .stretch = 1000},
        {.max = NaN, .preferred = NaN},
        {},
        {},
    });
    const int orders[] = {-3, 0, -3, -3, -3};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].order = orders[i];
    }
    const std::vector<float> cache = solve(BoxLayoutParams{.size = -1000,
                                                           .spacing = 622.917f,
                                                           .padding = {-502.083f, -FLOAT_MAX},
                                                           .alignment = BoxAlignment::SpaceAround,
                                                           .cells = slice_of(cells)});
    EXPECT_EQ(cache.size(), 10u);
}

TEST(SolveBoxLayoutTest, OrderKeysPlaceCellsButTheCacheKeepsCellOrder) {
    // Keys 1, 0, 1: cell 1 comes first, then cells 0 and 2 in their own order.
    std::vector<LayoutItemInfo> cells =
        cells_of({{.preferred = 10}, {.preferred = 20}, {.preferred = 30}});
    cells[0].order = 1;
    cells[2].order = 1;
    const std::vector<float> cache = solve(
        BoxLayoutParams{.size = 200, .alignment = BoxAlignment::Start, .cells = slice_of(cells)});
    const std::vector<float> expected = {20, 10, 0, 20, 30, 30};
    EXPECT_EQ(cache, expected);
}

TEST(SolveBoxLayoutTest, CacheOfOneRepeaterAmongTwoStaticCells) {
    // Cell 0 is static, cells 1 to 3 are the instances of a repeater, cell 4 is static. At the
    // start they follow each other: 0, 10, 30, 50, 70.
    const std::vector<LayoutItemInfo> cells = cells_of({{.preferred = 10},
                                                        {.preferred = 20},
                                                        {.preferred = 20},
                                                        {.preferred = 20},
                                                        {.preferred = 30}});
    const std::uint32_t repeaters[] = {1, 3};
    const std::vector<float> cache = solve(
        BoxLayoutParams{.size = 200, .alignment = BoxAlignment::Start, .cells = slice_of(cells)},
        repeaters);
    // Two static pairs and the indirection pair first, then the three instances; the first
    // instance's position is entry 2 * 3 = 6.
    ASSERT_EQ(cache.size(), 2 * (2 + 3) + 2u);
    const std::vector<float> expected = {0, 10, 6, 7, 70, 30, 10, 20, 30, 20, 50, 20};
    EXPECT_EQ(cache, expected);
}

TEST(SolveBoxLayoutTest, NoCellsGiveOnlyTheIndirectionPairs) {
    const std::uint32_t repeaters[] = {0, 0};
    EXPECT_EQ(solve(BoxLayoutParams{.size = 100}, repeaters), std::vector<float>(2, 0.0f));
}

// The cache is the one allocation that outlives the call; the cell data is the other.
TEST(SolveBoxLayoutTest, AllocatesTheCacheAndTheCellData) {
    const std::vector<LayoutItemInfo> cells = cells_of({{.preferred = 10}, {}, {}});
    const BoxLayoutParams params{.size = 100, .cells = slice_of(cells)};
    AllocationCounter counter;
    const SharedVector<float> cache = solve_box_layout(params, {});
    EXPECT_EQ(counter.allocations(), 2u);
    EXPECT_EQ(cache.len(), 6u);
    EXPECT_EQ(cache.capacity(), 6u);
}

// Order keys add the one array of the order and its inverse.
TEST(SolveBoxLayoutTest, OrderKeysAllocateOneMoreArray) {
    std::vector<LayoutItemInfo> cells = cells_of({{}, {}, {}});
    cells[1].order = -1;
    const BoxLayoutParams params{.size = 100, .cells = slice_of(cells)};
    AllocationCounter counter;
    const SharedVector<float> cache = solve_box_layout(params, {});
    EXPECT_EQ(counter.allocations(), 3u);
}

TEST(SolveBoxLayoutTest, NoCellsAndNoRepeatersAllocateNothing) {
    AllocationCounter counter;
    EXPECT_TRUE(solve_box_layout(BoxLayoutParams{.size = 100}, {}).is_empty());
    EXPECT_EQ(counter.allocations(), 0u);
}

struct InfoCase {
    const char* name;
    std::vector<LayoutInfo> cells;
    float spacing = 0;
    Padding padding;
    BoxAlignment alignment = BoxAlignment::Stretch;
    LayoutInfo expected;
};

TEST(BoxLayoutInfoTest, SumsTheCellsAlongTheDirection) {
    const std::vector<LayoutInfo> two = {{.max = 30, .min = 10, .preferred = 40},
                                         {.max = 50, .min = 5, .preferred = 0, .stretch = 2}};
    // Padding 1 + 2 and one gap of 6 add 9 to every sum. Preferred sizes are taken within the
    // bounds: 40 becomes 30, 0 becomes 5.
    const InfoCase cases[] = {
        {.name = "no cells, stretch",
         .padding = {.begin = 3, .end = 4},
         .expected = {.max = 7, .min = 7, .preferred = 7, .stretch = 0}},
        {.name = "no cells, start",
         .padding = {.begin = 3, .end = 4},
         .alignment = BoxAlignment::Start,
         .expected = {.max = FLOAT_MAX, .min = 7, .preferred = 7, .stretch = 0}},
        {.name = "stretch",
         .cells = two,
         .spacing = 6,
         .padding = {.begin = 1, .end = 2},
         .expected = {.max = 9 + 80, .min = 9 + 15, .preferred = 9 + 35, .stretch = 3}},
        {.name = "center",
         .cells = two,
         .spacing = 6,
         .padding = {.begin = 1, .end = 2},
         .alignment = BoxAlignment::Center,
         .expected = {.max = FLOAT_MAX, .min = 9 + 15, .preferred = 9 + 35, .stretch = 3}},
        // The maxima add up to less than the minima: the layout's maximum is its minimum.
        {.name = "maxima below minima",
         .cells = {{.max = 20, .min = 50}},
         .expected = {.max = 50, .min = 50, .preferred = 50, .stretch = 1}},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LayoutItemInfo> cells = cells_of(c.cells);
        EXPECT_EQ(box_layout_info(cells, c.spacing, c.padding, c.alignment), c.expected);
    }
}

TEST(BoxLayoutInfoTest, TakesTheTightestCellAcross) {
    const InfoCase cases[] = {
        // Nothing limits the size but padding.
        {.name = "no cells",
         .padding = {.begin = 3, .end = 4},
         .expected = {.max = 7 + FLOAT_MAX, .min = 7, .preferred = 7, .stretch = FLOAT_MAX}},
        // Every cell gets the full size: the largest minimum, 30, must fit, even though it is
        // above the smaller maximum, 20.
        {.name = "the largest minimum wins over a smaller maximum",
         .cells = {{.max = 20, .min = 10, .preferred = 25},
                   {.max = 50, .min = 30, .preferred = 5, .stretch = 2}},
         .expected = {.max = 30, .min = 30, .preferred = 30, .stretch = 1}},
        // The largest preference, 90, is cut to the smallest maximum, 80; padding adds 5.
        {.name = "preference within the bounds",
         .cells = {{.max = 100, .preferred = 10, .stretch = 3},
                   {.max = 80, .preferred = 90, .stretch = 2}},
         .padding = {.begin = 2, .end = 3},
         .expected = {.max = 85, .min = 5, .preferred = 85, .stretch = 2}},
        // The cell's fields that are not numbers drop out.
        {.name = "not a number",
         .cells = {{.max = NaN, .min = NaN, .preferred = NaN, .stretch = NaN},
                   {.min = 10, .preferred = 20}},
         .expected = {.max = FLOAT_MAX, .min = 10, .preferred = 20, .stretch = 1}},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LayoutItemInfo> cells = cells_of(c.cells);
        EXPECT_EQ(box_layout_info_ortho(cells, c.padding), c.expected);
    }
}

} // namespace
} // namespace korva
