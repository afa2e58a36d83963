/*
 * Converts a logical dirty region by scaling and rounding outwards, once into buffer boxes and
 * once back into logical ones; both functions must round alike.
 */
#include "renderers/software/physical_region.h"

#include "core/base/fatal.h"

#include <optional>

namespace korva {

PhysicalRegion to_physical_region(const DirtyRegion& dirty, const FrameGeometry& frame) {
    const PhysicalBoxI16 screen = PhysicalBoxI16::from_size(frame.window_size);
    PhysicalRegion region;
    for (const LogicalBox& box : dirty.iter()) {
        // The 16-bit check precedes the cut, so even a box lying wholly outside the window must
        // fit.
        const std::optional<PhysicalBoxI16> pixels =
            (box * frame.scale_factor).round_out().try_cast<std::int16_t>();
        if (!pixels) {
            fatal("called `Option::unwrap()` on a `None` value");
        }
        // Cutting comes before rotation because screen is unrotated.
        const PhysicalBoxI16 visible = pixels->intersection_unchecked(screen);
        if (!visible.is_empty()) {
            region.push(
                rotated_rect(PhysicalRectI16::from_box(visible), frame.window_size, frame.rotation)
                    .to_box());
        }
    }
    return region;
}

DirtyRegion rounded_out_to_pixels(const DirtyRegion& dirty, ScaleFactor scale_factor) {
    DirtyRegion rounded;
    for (const LogicalBox& box : dirty.iter()) {
        // At scale 1.5, an edge span 1 to 3 becomes 1.5 to 4.5, then 1 to 5, giving about 0.67 to
        // 3.33.
        rounded.add_box((box * scale_factor).round_out() / scale_factor);
    }
    return rounded;
}

} // namespace korva
