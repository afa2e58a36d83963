#include "core/layout/layout_cache.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva {
namespace {

// Where a cell is read from: a pair of the first part, and for a repeated cell the number of
// its instance in the repeater whose indirection pair that is.
struct CellAddress {
    std::size_t pair;
    int instance = -1;
};

struct GeneratorCase {
    const char* name;
    std::vector<std::uint32_t> repeater_table;
    // One per cell, in cell order. The first part has a pair per static cell and one per
    // repeater, in cell order.
    std::vector<CellAddress> cells;
};

LayoutCell cell_at(std::span<const float> cache, CellAddress address) {
    if (address.instance < 0) {
        return layout_cache_cell(cache, address.pair);
    }
    return layout_cache_instance(cache, address.pair, static_cast<std::size_t>(address.instance));
}

TEST(LayoutCacheGeneratorTest, EveryCellReadsBackWhatWasAdded) {
    const GeneratorCase cases[] = {
        {"static cells only", {}, {{0}, {1}, {2}}},
        {"repeater first", {0, 2}, {{0, 0}, {0, 1}, {1}}},
        {"repeater last", {2, 2}, {{0}, {1}, {2, 0}, {2, 1}}},
        {"adjacent repeaters", {0, 1, 1, 2}, {{0, 0}, {1, 0}, {1, 1}}},
        // The empty repeater still has its pair, between the two static cells.
        {"empty repeater", {1, 0}, {{0}, {2}}},
        {"static cells around repeaters", {1, 2, 4, 1}, {{0}, {1, 0}, {1, 1}, {2}, {3, 0}}},
    };
    for (const GeneratorCase& c : cases) {
        SCOPED_TRACE(c.name);
        SharedVector<float> cache;
        cache.resize(c.repeater_table.size() + 2 * c.cells.size(), -1.0f);
        LayoutCacheGenerator generator(c.repeater_table, cache);
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            generator.add(static_cast<float>(10 * i), static_cast<float>(10 * i + 5));
        }
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const LayoutCell cell = cell_at(cache, c.cells[i]);
            EXPECT_EQ(cell.pos, static_cast<float>(10 * i)) << "cell " << i;
            EXPECT_EQ(cell.size, static_cast<float>(10 * i + 5)) << "cell " << i;
        }
    }
}

TEST(LayoutCacheGeneratorTest, InstancesFollowTheFirstPart) {
    // Two static cells around a repeater of 3: the first part is 3 pairs, so the instances
    // start at pair 3, entry 6.
    const std::uint32_t repeaters[] = {1, 3};
    SharedVector<float> cache;
    cache.resize(12, 0.0f);
    LayoutCacheGenerator generator(repeaters, cache);
    for (int i = 0; i < 5; ++i) {
        generator.add(static_cast<float>(i), 0.5f);
    }
    const std::vector<float> expected = {0, 0.5f, 6, 7, 4, 0.5f, 1, 0.5f, 2, 0.5f, 3, 0.5f};
    EXPECT_EQ(std::vector<float>(cache.begin(), cache.end()), expected);
}

// Bindings may still hold the previous cache; writing must not change what they see.
TEST(LayoutCacheGeneratorTest, WritesOnlyItsOwnCopy) {
    SharedVector<float> cache;
    cache.resize(4, 0.0f);
    const SharedVector<float> held = cache;
    LayoutCacheGenerator generator({}, cache);
    generator.add(1, 2);
    generator.add(3, 4);
    EXPECT_EQ(held, (SharedVector<float>{0, 0, 0, 0}));
    EXPECT_EQ(cache, (SharedVector<float>{1, 2, 3, 4}));
}

TEST(LayoutCacheDeathTest, CacheWithoutRoomForTheInstances) {
    const std::uint32_t repeaters[] = {0, 3};
    SharedVector<float> cache;
    cache.resize(4, 0.0f);
    EXPECT_DEATH(LayoutCacheGenerator(repeaters, cache),
                 "^assertion failed: result\\.len\\(\\) >= total_repeated_cells \\* 2\n$");
}

TEST(LayoutCacheDeathTest, MoreCellsThanTheCacheHolds) {
    SharedVector<float> cache;
    cache.resize(4, 0.0f);
    LayoutCacheGenerator generator({}, cache);
    generator.add(0, 1);
    generator.add(1, 1);
    EXPECT_DEATH(generator.add(2, 1), "^index out of bounds: the len is 4 but the index is 4\n$");
}

TEST(LayoutCacheDeathTest, ReadingPastTheEnd) {
    const std::vector<float> cache = {0, 10, 4, 5, 10, 20};
    EXPECT_DEATH(layout_cache_cell(cache, 3),
                 "^index out of bounds: the len is 6 but the index is 6\n$");
    // Instance 0 of the repeater at pair 1 is at entry 4; instance 1 would be at 6.
    EXPECT_EQ(layout_cache_instance(cache, 1, 0).size, 20);
    EXPECT_DEATH(layout_cache_instance(cache, 1, 1),
                 "^index out of bounds: the len is 6 but the index is 6\n$");
}

// An indirection entry that is no index (a cache from elsewhere) is a bounds failure, not an
// undefined conversion of the float.
TEST(LayoutCacheDeathTest, IndirectionThatIsNoIndex) {
    const std::vector<float> cache = {std::numeric_limits<float>::quiet_NaN(), 0, 1, 2};
    EXPECT_DEATH(layout_cache_instance(cache, 0, 0),
                 "^index out of bounds: the len is 4 but the index is 4294967295\n$");
    const std::vector<float> negative = {-2, 0, 1, 2};
    EXPECT_DEATH(layout_cache_instance(negative, 0, 0),
                 "^index out of bounds: the len is 4 but the index is 4294967295\n$");
}

} // namespace
} // namespace korva
