// Box layout along and across its direction.

#include "core/layout/box_layout.h"

#include "core/base/heap_owner.h"
#include "core/layout/detail/layout_items.h"
#include "core/layout/layout_cache.h"

#include <memory>

namespace korva {
namespace {

using detail::LayoutData;

float padding_sum(Padding padding) {
    return padding.begin + padding.end;
}

// The wanted size inside the bounds: the maximum is applied first, so a minimum above the
// maximum wins.
float clamp_preferred(float preferred, float min, float max) {
    return max_ignoring_nan(min_ignoring_nan(preferred, max), min);
}

// Turns one cell's constraint into solver bounds. Percentages count against room, the space left
// after padding and gaps, and the tighter bound wins: with room 200, a minimum of 30 and 25
// percent give 50, and an unbounded maximum at 100 percent gives 200.
LayoutData layout_data_of(const LayoutInfo& constraint, float room) {
    LayoutData data;
    data.min = max_ignoring_nan(constraint.min, constraint.min_percent * room / 100);
    data.max = min_ignoring_nan(constraint.max, constraint.max_percent * room / 100);
    data.pref = clamp_preferred(constraint.preferred, data.min, data.max);
    data.stretch = constraint.stretch;
    return data;
}

// Lets solve_box_layout skip the sort and its index arrays when every key is 0, since placement
// order is then cell order.
bool has_order_keys(std::span<const LayoutItemInfo> cells) {
    for (const LayoutItemInfo& cell : cells) {
        if (cell.order != 0) {
            return true;
        }
    }
    return false;
}

// Sorts cell numbers by ascending key. An insertion sort: it is stable and, unlike the
// library's stable sort, needs no buffer of its own; layouts have few cells.
void sort_by_order_key(std::span<std::uint32_t> sorted, std::span<const LayoutItemInfo> cells) {
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sorted[i] = static_cast<std::uint32_t>(i);
    }
    // Only a strictly greater key shifts, which is what keeps equal keys in cell order: keys 2, 0,
    // 2 give cells 1, 0, 2.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const std::uint32_t cell = sorted[i];
        std::size_t j = i;
        for (; j > 0 && cells[sorted[j - 1]].order > cells[cell].order; --j) {
            sorted[j] = sorted[j - 1];
        }
        sorted[j] = cell;
    }
}

// Places cells that keep their preferred size, as the alignment asks, when the preferred sizes
// leave space over.
void align_items(std::span<LayoutData> data, Padding padding, float spacing, float avail,
                 float gaps, float total, BoxAlignment alignment) {
    // total holds the preferred sizes alone, so free still includes the ordinary gaps. End and
    // Center subtract them because they keep the given spacing; the three Space alignments divide
    // all of free and so replace the spacing.
    const float free = avail - total;
    const auto n = static_cast<float>(data.size());
    float pos = padding.begin;
    float gap = spacing;
    switch (alignment) {
    // solve_box_layout sends Stretch to detail::layout_items, so here it merely completes the
    // switch and would place cells like Start.
    case BoxAlignment::Stretch:
    case BoxAlignment::Start:
        break;
    case BoxAlignment::End:
        pos = padding.begin + free - gaps;
        break;
    case BoxAlignment::Center:
        pos = padding.begin + (free - gaps) / 2;
        break;
    case BoxAlignment::SpaceBetween:
        // With one cell the gap is not finite, and no cell uses it.
        gap = free / (n - 1);
        break;
    // With 100 available, no padding and three cells of 20, free is 40: SpaceBetween leaves gaps
    // of 20, SpaceAround gaps of 13.3 with half of that at each end, SpaceEvenly gaps of 10 with
    // 10 at each end.
    case BoxAlignment::SpaceAround:
        gap = free / n;
        pos = padding.begin + gap / 2;
        break;
    case BoxAlignment::SpaceEvenly:
        gap = free / (n + 1);
        pos = padding.begin + gap;
        break;
    }
    for (LayoutData& cell : data) {
        cell.size = cell.pref;
        cell.pos = pos;
        pos = pos + cell.size + gap;
    }
}

} // namespace

// Sums the cells along the layout. Their percentage bounds are not read here, as they depend on a
// size that is known only in solve_box_layout.
LayoutInfo box_layout_info(std::span<const LayoutItemInfo> cells, float spacing, Padding padding,
                           BoxAlignment alignment) {
    const float pad = padding_sum(padding);
    const bool stretches = alignment == BoxAlignment::Stretch;
    // Must come before the gap count below, where size() - 1 would wrap around for no cells.
    if (cells.empty()) {
        return LayoutInfo{
            .max = stretches ? pad : LAYOUT_UNBOUNDED,
            .max_percent = 100,
            .min = pad,
            .min_percent = 0,
            .preferred = pad,
            .stretch = 0,
        };
    }
    const float extra = pad + spacing * static_cast<float>(cells.size() - 1);
    float min_sum = 0;
    float max_sum = 0;
    float preferred_sum = 0;
    float stretch_sum = 0;
    for (const LayoutItemInfo& cell : cells) {
        const LayoutInfo& constraint = cell.constraint;
        min_sum += constraint.min;
        // Two unbounded cells already overflow this sum to infinity, which still compares as
        // larger than any finite minimum.
        max_sum += constraint.max;
        preferred_sum += clamp_preferred(constraint.preferred, constraint.min, constraint.max);
        stretch_sum += constraint.stretch;
    }
    const float min = extra + min_sum;
    // Only Stretch limits the maximum, because the other alignments can leave spare space around
    // the cells. That maximum is raised to min, since a cell's own minimum may exceed its maximum.
    return LayoutInfo{
        .max = stretches ? max_ignoring_nan(extra + max_sum, min) : LAYOUT_UNBOUNDED,
        .max_percent = 100,
        .min = min,
        .min_percent = 0,
        .preferred = extra + preferred_sum,
        .stretch = stretch_sum,
    };
}

LayoutInfo box_layout_info_ortho(std::span<const LayoutItemInfo> cells, Padding padding) {
    const float pad = padding_sum(padding);
    if (cells.empty()) {
        return LayoutInfo{
            .max = pad + LAYOUT_UNBOUNDED,
            .max_percent = 100,
            .min = pad,
            .min_percent = 0,
            .preferred = pad,
            .stretch = LAYOUT_UNBOUNDED,
        };
    }
    float largest_min = 0;
    float smallest_max = LAYOUT_UNBOUNDED;
    float largest_preferred = 0;
    float smallest_stretch = LAYOUT_UNBOUNDED;
    for (const LayoutItemInfo& cell : cells) {
        const LayoutInfo& constraint = cell.constraint;
        largest_min = max_ignoring_nan(largest_min, constraint.min);
        smallest_max = min_ignoring_nan(smallest_max, constraint.max);
        largest_preferred = max_ignoring_nan(largest_preferred, constraint.preferred);
        smallest_stretch = min_ignoring_nan(smallest_stretch, constraint.stretch);
    }
    // Every cell gets the full size across, so the largest minimum must fit even where it
    // exceeds another cell's maximum.
    const float max = max_ignoring_nan(smallest_max, largest_min);
    // Cells of 10 to 50 and 60 to 100, preferring 20 and 30, give a minimum, maximum and
    // preference of 60, each plus the padding.
    return LayoutInfo{
        .max = pad + max,
        .max_percent = 100,
        .min = pad + largest_min,
        .min_percent = 0,
        .preferred = pad + min_ignoring_nan(max, max_ignoring_nan(largest_preferred, largest_min)),
        .stretch = smallest_stretch,
    };
}

SharedVector<float> solve_box_layout(const BoxLayoutParams& params,
                                     std::span<const std::uint32_t> repeater_table) {
    const std::span<const LayoutItemInfo> cells = params.cells.as_slice();
    const std::size_t n = cells.size();
    SharedVector<float> cache;
    {
        const HeapOwnerScope owner(HeapOwner::LayoutCache);
        // Two floats per cell, plus two per repeater for its indirection pair, which matches the
        // two table words. Two static cells and a repeater of three instances need 2 + 2 * 5 = 12.
        cache.resize(repeater_table.size() + 2 * n, 0.0f);
    }
    // Leaves the entries of repeaters without instances at zero, and keeps n - 1 below from
    // wrapping.
    if (n == 0) {
        return cache;
    }
    const float avail = params.size - params.padding.begin - params.padding.end;
    const float gaps = params.spacing * static_cast<float>(n - 1);
    const float room = avail - gaps;

    // Cells are solved in placement order: cell order, or ascending order key when any cell
    // has one. slot_of_cell maps back, so that the cache is written in cell order.
    const std::unique_ptr<LayoutData[]> data(new LayoutData[n]);
    std::unique_ptr<std::uint32_t[]> order;
    std::span<const std::uint32_t> slot_of_cell;
    if (has_order_keys(cells)) {
        // One allocation holds both directions: sorted maps slot to cell, slots maps cell to slot.
        // Keys 2, 0, 1 give sorted 1, 2, 0 and slots 2, 0, 1. order is declared outside this block
        // because slot_of_cell still points into it when the cache is written.
        order.reset(new std::uint32_t[2 * n]);
        const std::span<std::uint32_t> sorted(order.get(), n);
        const std::span<std::uint32_t> slots(order.get() + n, n);
        sort_by_order_key(sorted, cells);
        for (std::size_t slot = 0; slot < n; ++slot) {
            slots[sorted[slot]] = static_cast<std::uint32_t>(slot);
            data[slot] = layout_data_of(cells[sorted[slot]].constraint, room);
        }
        slot_of_cell = slots;
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            data[i] = layout_data_of(cells[i].constraint, room);
        }
    }

    const std::span<LayoutData> placed(data.get(), n);
    float total = 0;
    for (const LayoutData& cell : placed) {
        total += cell.pref;
    }
    // When the preferred sizes do not fit, every alignment goes through layout_items, so cells
    // shrink toward their minimum. It gets avail rather than room because it subtracts the gaps
    // itself.
    if (params.alignment == BoxAlignment::Stretch || avail <= gaps + total) {
        detail::layout_items(placed, params.padding.begin, avail, params.spacing);
    } else {
        align_items(placed, params.padding, params.spacing, avail, gaps, total, params.alignment);
    }

    LayoutCacheGenerator generator(repeater_table, cache);
    // The generator finds repeaters by counting calls, so each cell must be added exactly once and
    // in cell order, whatever order the cells were placed in.
    for (std::size_t i = 0; i < n; ++i) {
        const LayoutData& cell = slot_of_cell.empty() ? placed[i] : placed[slot_of_cell[i]];
        generator.add(cell.pos, cell.size);
    }
    return cache;
}

} // namespace korva
