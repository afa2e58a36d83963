// SceneDrawing: how the software renderer has the items of a frame drawn, once it has found the
// frame's region. Two operations, kept apart from the renderer so that it does not depend on one
// drawing implementation:
//
// - with_scene_builder fills the frame's region with the background, makes the item renderer
//   that draws into the frame buffer, inside the region, and hands it to draw for the length of
//   the call;
// - render_component_items walks the items of a component in painting order with an item
//   renderer, the component's root at origin.
//
// default_scene_drawing() is what every renderer uses unless it is given another; tests give
// one that records what is drawn.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/rendering/item_renderer.h"
#include "renderers/software/frame_geometry.h"
#include "renderers/software/physical_region.h"
#include "renderers/software/rgb565_pixel.h"
#include "renderers/software/target_pixel_slice.h"

namespace korva {

class WindowAdapter;
class WindowInner;

struct SceneDrawing {
    using DrawFn = void (*)(void* context, ItemRendererRef renderer);

    void (*with_scene_builder)(const FrameGeometry& frame, TargetPixelSlice buffer,
                               const PhysicalRegion& region, Rgb565Pixel background,
                               WindowInner& window, DrawFn draw, void* context);
    void (*render_component_items)(const ItemTreeRc& component, ItemRendererRef renderer,
                                   LogicalPoint origin, WindowAdapter& window_adapter);
};

const SceneDrawing& default_scene_drawing();

} // namespace korva
