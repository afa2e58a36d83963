// The layout cache: the solved (position, size) pairs of a box layout's cells, in one vector of
// floats that the children's geometry bindings read.
//
// The first part holds one pair per static cell and one indirection pair per repeater, in cell
// order; the second part holds the pairs of all repeated instances, repeater after repeater. A
// repeater's indirection pair holds, as floats, the index of its first instance's position and
// that index plus one, so a child reads its entry with no knowledge of how many instances the
// repeaters before it have.
#pragma once

#include "core/base/shared_vector.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva {

// Fills a layout cache, one cell at a time in cell order.
class LayoutCacheGenerator {
public:
    // The repeater table holds two words per repeater, in cell order: the index of its first
    // cell and its number of instances. The cache must have room for every instance's pair;
    // it is made unique before it is written.
    LayoutCacheGenerator(std::span<const std::uint32_t> repeater_table, SharedVector<float>& cache);

    void add(float pos, float size);

private:
    std::size_t pair_of_next_cell();
    void write_pair(std::size_t pair, float first, float second);

    std::span<const std::uint32_t> repeater_table_;
    SharedVector<float>& cache_;
    std::size_t added_cells_ = 0;
    std::size_t current_repeater_ = 0;
    std::size_t next_static_pair_ = 0;
    // The pair of the current repeater's first instance.
    std::size_t first_instance_pair_ = 0;
};

// One cell's entry in the cache.
struct LayoutCell {
    float pos = 0;
    float size = 0;
};

// The cell whose pair is pair in the first part: a static cell, counting each repeater before
// it as one pair.
LayoutCell layout_cache_cell(std::span<const float> cache, std::size_t pair);

// Instance number instance of the repeater whose indirection pair is repeater_pair.
LayoutCell layout_cache_instance(std::span<const float> cache, std::size_t repeater_pair,
                                 std::size_t instance);

} // namespace korva
