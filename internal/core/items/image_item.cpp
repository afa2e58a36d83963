/*
 * Gives the layout the image's natural width horizontally, and vertically the height that keeps
 * its aspect ratio at the width it gets.
 */
#include "core/items/image_item.h"

namespace korva {

LayoutInfo ImageItem::layout_info(Orientation orientation, LogicalLength cross_axis_constraint,
                                  WindowAdapter&, const ItemRc&) const {
    const PhysicalSizeU32 natural = source.get().size();
    const auto w = static_cast<float>(natural.width);
    const auto h = static_cast<float>(natural.height);
    float preferred = 0;
    // An image with a zero side prefers 0, and the division by w below is never reached with w at
    // 0.
    if (natural.width != 0 && natural.height != 0) {
        switch (orientation) {
        case Orientation::Horizontal:
            preferred = w;
            break;
        case Orientation::Vertical: {
            const float given_width =
                cross_axis_constraint.get() >= 0 ? cross_axis_constraint.get() : width.get().get();
            // A 200 by 100 image given width 50 prefers 50 * 100 / 200 = 25; a negative constraint
            // falls back to the item's own width.
            preferred = given_width * h / w;
            break;
        }
        }
    }
    return LayoutInfo{.preferred = preferred, .stretch = 0};
}

} // namespace korva
