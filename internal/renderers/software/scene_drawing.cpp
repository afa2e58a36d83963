#include "renderers/software/scene_drawing.h"

#include "renderers/software/render_component_items.h"
#include "renderers/software/scene_builder.h"

namespace korva {

namespace {

// The background goes only where the items leave it showing: where opaque rectangles, the
// panel's pages and bars, are drawn first, it would be drawn over at once.
void with_scene_builder(const FrameGeometry& frame, TargetPixelSlice buffer,
                        const PhysicalRegion& region, Rgb565Pixel background, WindowInner& window,
                        SceneDrawing::DrawFn draw, void* context) {
    SceneBuilder builder(frame, buffer, region, &window);
    builder.processor().fill_region_before_commands(background);
    draw(context, builder.as_item_renderer());
    builder.processor().finish();
}

constexpr SceneDrawing scene_builder_drawing{with_scene_builder, &render_component_items};

} // namespace

const SceneDrawing& default_scene_drawing() {
    return scene_builder_drawing;
}

} // namespace korva
