// Drawing test components with the scene builder into frames, without a window: the adapter is
// a stand-in that items only pass on. A frame is drawn whole unless a region is given.
#pragma once

#include "core/item_tree/item_tree_vtable.h"
#include "renderers/software/scene_builder.h"
#include "support/golden_image.h"
#include "support/item_scene.h"
#include "support/test_window_adapter.h"

#include <cstdint>
#include <optional>

namespace korva::test_support {

inline PhysicalRegion whole_frame(const Frame& frame) {
    return PhysicalRegion(PhysicalRectI16{
        {0, 0}, {static_cast<std::int16_t>(frame.width), static_cast<std::int16_t>(frame.height)}});
}

// The window that fills the frame when it lies in it with the rotation.
inline FrameGeometry frame_geometry(const Frame& frame, ScaleFactor scale_factor,
                                    RenderingRotation rotation) {
    const PhysicalSizeI16 buffer{static_cast<std::int16_t>(frame.width),
                                 static_cast<std::int16_t>(frame.height)};
    return {rotated_size(buffer, rotation), scale_factor, rotation};
}

inline void render_frame(const ItemTreeRc& component, Frame& frame,
                         ScaleFactor scale_factor = ScaleFactor(1),
                         RenderingRotation rotation = RenderingRotation::NoRotation,
                         std::optional<PhysicalRegion> region = std::nullopt) {
    // Items ask the adapter only for their window's state; one shared test adapter will do.
    static const Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
    render_component_to_buffer(component, *adapter, frame_geometry(frame, scale_factor, rotation),
                               frame.target(), region.value_or(whole_frame(frame)));
}

// The pixels of a frame that differ from the background: how many, and their bounding box in
// buffer pixels (empty when none).
struct PaintedArea {
    std::uint32_t count = 0;
    PhysicalBoxI16 bounds;

    friend bool operator==(const PaintedArea&, const PaintedArea&) = default;
};

inline PaintedArea painted_area(const Frame& frame, Rgb565Pixel background) {
    PaintedArea area;
    for (std::uint32_t y = 0; y < frame.height; ++y) {
        for (std::uint32_t x = 0; x < frame.width; ++x) {
            if (frame.at(x, y) == background) {
                continue;
            }
            const PhysicalBoxI16 pixel{
                {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
                {static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1)}};
            area.bounds = area.bounds.union_with(pixel);
            ++area.count;
        }
    }
    return area;
}

} // namespace korva::test_support
