#include "core/base/allocator.h"
#include "core/layout/box_layout_cells.h"
#include "core/layout/layout_cache.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

// A column like the side bar's: a repeater of icons, each fixed at 36, with 12 of padding at
// the top, 12 between icons, from the start. The icons sit at 12 and 12 + 36 + 12 = 60.
TEST(BoxLayoutCellsTest, RepeatedCellsReadBackThroughTheirRepeater) {
    constexpr LayoutInfo icon{.max = 36, .min = 36, .preferred = 36};
    BoxLayoutCells cells;
    cells.add_repeated(2, [&](std::uint32_t) { return std::optional<LayoutInfo>(icon); });
    ASSERT_EQ(cells.repeater_table().size(), 2u);
    EXPECT_EQ(cells.repeater_table()[0], 0u);
    EXPECT_EQ(cells.repeater_table()[1], 2u);

    const SharedVector<float> cache =
        cells.solve(272, 12, Padding{.begin = 12, .end = 0}, BoxAlignment::Start);
    EXPECT_EQ(layout_cache_instance(cache, 0, 0).pos, 12);
    EXPECT_EQ(layout_cache_instance(cache, 0, 1).pos, 60);
    EXPECT_EQ(layout_cache_instance(cache, 0, 1).size, 36);
    // Along the column: padding 12, two icons and one gap; across it, the icons' 36.
    EXPECT_EQ(cells.info(12, Padding{.begin = 12}, BoxAlignment::Start).preferred,
              12 + 2 * 36 + 12);
    EXPECT_EQ(cells.info_ortho(Padding{}).max, 36);
}

// Static cells keep their pairs in child order, the repeater's pair counting as one between
// them: header 20 at pair 0, the rows through pair 1, the footer 30 at pair 2.
TEST(BoxLayoutCellsTest, StaticCellsAroundARepeater) {
    BoxLayoutCells cells(5);
    cells.add({.max = 20, .min = 20, .preferred = 20});
    cells.add_repeated(3, [](std::uint32_t i) {
        return std::optional<LayoutInfo>(
            LayoutInfo{.preferred = 10.0f * static_cast<float>(i + 1)});
    });
    cells.add({.max = 30, .min = 30, .preferred = 30});
    const SharedVector<float> cache = cells.solve(200, 0, Padding{}, BoxAlignment::Start);

    // Header, rows of 10, 20 and 30, footer, one after the other.
    EXPECT_EQ(layout_cache_cell(cache, 0).size, 20);
    EXPECT_EQ(layout_cache_instance(cache, 1, 0).pos, 20);
    EXPECT_EQ(layout_cache_instance(cache, 1, 2).pos, 20 + 10 + 20);
    EXPECT_EQ(layout_cache_instance(cache, 1, 2).size, 30);
    EXPECT_EQ(layout_cache_cell(cache, 2).pos, 20 + 10 + 20 + 30);
}

// A slot whose instance does not exist yet asks for nothing and takes no share: the other
// cell grows over all 100.
TEST(BoxLayoutCellsTest, AbsentInstanceTakesNoSpace) {
    BoxLayoutCells cells;
    cells.add_repeated(2, [](std::uint32_t i) {
        return i == 0 ? std::nullopt : std::optional<LayoutInfo>(LayoutInfo{});
    });
    EXPECT_EQ(cells.cells()[0].constraint, ABSENT_INSTANCE_CONSTRAINT);
    const SharedVector<float> cache = cells.solve(100, 0, Padding{}, BoxAlignment::Stretch);
    EXPECT_EQ(layout_cache_instance(cache, 0, 0).size, 0);
    EXPECT_EQ(layout_cache_instance(cache, 0, 1).pos, 0);
    EXPECT_EQ(layout_cache_instance(cache, 0, 1).size, 100);
}

// A conditional without its instance still has its pair, so the caption after it keeps
// pair 1 whether or not the icon exists.
TEST(BoxLayoutCellsTest, EmptyConditionalKeepsItsPair) {
    BoxLayoutCells cells;
    cells.add_repeated(0, [](std::uint32_t) { return std::optional<LayoutInfo>(); });
    cells.add({.preferred = 40});
    const SharedVector<float> cache = cells.solve(100, 10, Padding{}, BoxAlignment::Start);
    ASSERT_EQ(cache.len(), 4u);
    EXPECT_EQ(layout_cache_cell(cache, 1).pos, 0);
    EXPECT_EQ(layout_cache_cell(cache, 1).size, 40);
}

TEST(BoxLayoutCellsTest, GatheringIntoReservedRoomAllocatesOnlyTheTable) {
    BoxLayoutCells cells(4);
    AllocationCounter counter;
    cells.add({});
    cells.add_repeated(3, [](std::uint32_t) { return std::optional<LayoutInfo>(LayoutInfo{}); });
    EXPECT_EQ(counter.allocations(), 1u);
    EXPECT_EQ(cells.cells().size(), 4u);
}

} // namespace
} // namespace korva
