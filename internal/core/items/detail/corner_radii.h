// The four corner radii of an item that declares one radius property per corner (the border
// rectangle and the clip), as the record the renderer reads.
#pragma once

#include "core/geometry/lengths.h"

namespace korva::detail {

template <typename Item>
LogicalBorderRadius corner_radii(const Item& item) {
    return LogicalBorderRadius{
        item.border_top_left_radius.get().get(),
        item.border_top_right_radius.get().get(),
        item.border_bottom_right_radius.get().get(),
        item.border_bottom_left_radius.get().get(),
    };
}

} // namespace korva::detail
