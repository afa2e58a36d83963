// Solving gathered cells.

#include "core/layout/box_layout_cells.h"

namespace korva {

// Bundles the gathered cells with the caller's geometry for solve_box_layout, which produces the
// cache.
SharedVector<float> BoxLayoutCells::solve(float size, float spacing, Padding padding,
                                          BoxAlignment alignment) const {
    const std::span<const LayoutItemInfo> all = cells();
    const BoxLayoutParams params{
        .size = size,
        .spacing = spacing,
        .padding = padding,
        .alignment = alignment,
        .cells =
            Slice<LayoutItemInfo>::from_slice(all.data(), static_cast<std::uint32_t>(all.size())),
    };
    // The table's first-cell indices count positions in the cells passed above, so both must come
    // from the same gathering.
    return solve_box_layout(params, repeater_table());
}

} // namespace korva
