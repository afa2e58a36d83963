#include "renderers/software/scene_drawing.h"

namespace korva {

namespace {

// The scene builder and the tree walk of the renderer take these places; until then a frame
// fills its region with the background and draws no items.
void without_scene_builder(const FrameGeometry&, TargetPixelSlice, const PhysicalRegion&,
                           WindowInner&, SceneDrawing::DrawFn, void*) {}
void without_items(const ItemTreeRc&, ItemRendererRef, LogicalPoint, WindowAdapter&) {}

constexpr SceneDrawing scene_builder_drawing{without_scene_builder, without_items};

} // namespace

const SceneDrawing& default_scene_drawing() {
    return scene_builder_drawing;
}

} // namespace korva
