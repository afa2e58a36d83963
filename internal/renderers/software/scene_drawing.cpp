/*
 * Supplies the default scene drawing: a SceneBuilder bound to one frame's buffer and region,
 * paired with the shared walk over a component's items.
 */
#include "renderers/software/scene_drawing.h"

#include "renderers/software/render_component_items.h"
#include "renderers/software/scene_builder.h"

namespace korva {

namespace {

void with_scene_builder(const FrameGeometry& frame, TargetPixelSlice buffer,
                        const PhysicalRegion& region, WindowInner& window,
                        SceneDrawing::DrawFn draw, void* context) {
    // The builder dies when this call returns, so draw must not keep the renderer.
    SceneBuilder builder(frame, buffer, region, &window);
    draw(context, builder.as_item_renderer());
}

constexpr SceneDrawing scene_builder_drawing{with_scene_builder, &render_component_items};

} // namespace

const SceneDrawing& default_scene_drawing() {
    return scene_builder_drawing;
}

} // namespace korva
