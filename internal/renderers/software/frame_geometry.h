// FrameGeometry: how a window lies in the frame buffer it is drawn into. Logical coordinates
// times the scale factor give the window's physical pixels, which the rotation turns into
// buffer pixels.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/rendering_rotation.h"

namespace korva {

struct FrameGeometry {
    // In physical pixels, in the window's orientation.
    PhysicalSizeI16 window_size;
    ScaleFactor scale_factor;
    RenderingRotation rotation = RenderingRotation::NoRotation;

    // The window in logical pixels.
    LogicalSize logical_window_size() const {
        return PhysicalSizeF32{static_cast<float>(window_size.width),
                               static_cast<float>(window_size.height)} /
               scale_factor;
    }
};

} // namespace korva
