// Writing and reading the layout cache, with every index checked: a cache that does not match
// the layout reading it is a broken component, and stops with a bounds failure instead of
// reading past the vector.

#include "core/layout/layout_cache.h"

#include "core/base/fatal.h"

namespace korva {
namespace {

[[noreturn]] void index_out_of_bounds(std::size_t len, std::uint64_t index) {
    fatal_fmt("index out of bounds: the len is ", len, " but the index is ", index);
}

// The index of a pair's first entry, once both of its entries are known to be in the cache.
// Computed in 64 bits so that no index wraps into range on the 32-bit target.
std::size_t checked_pair_index(std::size_t len, std::uint64_t index) {
    if (index >= len) [[unlikely]] {
        index_out_of_bounds(len, index);
    }
    if (index + 1 >= len) [[unlikely]] {
        index_out_of_bounds(len, index + 1);
    }
    return static_cast<std::size_t>(index);
}

// An index that the cache holds as a float. Values a 32-bit index cannot hold (not-a-number
// among them) become the largest one, which no cache reaches, instead of an undefined
// conversion.
std::uint64_t index_from_entry(float entry) {
    if (entry >= 0 && entry < 4294967296.0f) {
        return static_cast<std::uint32_t>(entry);
    }
    return UINT32_MAX;
}

std::uint64_t total_instances(std::span<const std::uint32_t> repeater_table) {
    std::uint64_t total = 0;
    for (std::size_t i = 1; i < repeater_table.size(); i += 2) {
        total += repeater_table[i];
    }
    return total;
}

} // namespace

LayoutCacheGenerator::LayoutCacheGenerator(std::span<const std::uint32_t> repeater_table,
                                           SharedVector<float>& cache)
    : repeater_table_(repeater_table)
    , cache_(cache) {
    const std::uint64_t total_repeated_cells = total_instances(repeater_table);
    if (cache.len() < total_repeated_cells * 2) [[unlikely]] {
        fatal("assertion failed: result.len() >= total_repeated_cells * 2");
    }
    first_instance_pair_ = cache.len() / 2 - static_cast<std::size_t>(total_repeated_cells);
}

void LayoutCacheGenerator::add(float pos, float size) {
    write_pair(pair_of_next_cell(), pos, size);
    ++added_cells_;
}

// Walks the repeater table alongside the cells: the current repeater is the first one whose
// cells have not all been added. Its indirection pair takes the static slot where its first
// cell stands.
std::size_t LayoutCacheGenerator::pair_of_next_cell() {
    const std::size_t cell = added_cells_;
    while (current_repeater_ < repeater_table_.size() / 2) {
        const std::size_t first_cell = repeater_table_[2 * current_repeater_];
        const std::size_t instances = repeater_table_[2 * current_repeater_ + 1];
        if (cell < first_cell) {
            break;
        }
        if (cell == first_cell) {
            const auto position_index = static_cast<float>(2 * first_instance_pair_);
            write_pair(next_static_pair_++, position_index, position_index + 1);
        }
        if (cell - first_cell < instances) {
            return first_instance_pair_ + (cell - first_cell);
        }
        first_instance_pair_ += instances;
        ++current_repeater_;
    }
    return next_static_pair_++;
}

void LayoutCacheGenerator::write_pair(std::size_t pair, float first, float second) {
    const std::size_t index = checked_pair_index(cache_.len(), 2 * std::uint64_t{pair});
    const std::span<float> entries = cache_.make_mut_slice();
    entries[index] = first;
    entries[index + 1] = second;
}

LayoutCell layout_cache_cell(std::span<const float> cache, std::size_t pair) {
    const std::size_t index = checked_pair_index(cache.size(), 2 * std::uint64_t{pair});
    return LayoutCell{.pos = cache[index], .size = cache[index + 1]};
}

LayoutCell layout_cache_instance(std::span<const float> cache, std::size_t repeater_pair,
                                 std::size_t instance) {
    const std::size_t indirection =
        checked_pair_index(cache.size(), 2 * std::uint64_t{repeater_pair});
    const std::uint64_t first_position = index_from_entry(cache[indirection]);
    const std::size_t index =
        checked_pair_index(cache.size(), first_position + 2 * std::uint64_t{instance});
    return LayoutCell{.pos = cache[index], .size = cache[index + 1]};
}

} // namespace korva
