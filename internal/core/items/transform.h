// Transform: the item that rotates and scales its children about an origin. Its children
// transform maps its children's coordinates into its own: translation by the negated origin,
// scaling, rotation (degrees; a positive angle turns +x towards +y), translation by the origin.
#pragma once

#include "core/geometry/lengths.h"
#include "core/item_tree/item_vtable.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct Transform {
    Property<float> transform_rotation;
    Property<float> transform_scale_x;
    Property<float> transform_scale_y;
    Property<LogicalPoint> transform_origin;
    CachedRenderingData cached_rendering_data;

    LogicalTransform children_transform() const {
        const LogicalVector origin = transform_origin.get().to_vector();
        return LogicalTransform::translation(-origin.x, -origin.y)
            .then_scale(transform_scale_x.get(), transform_scale_y.get())
            .then_rotate(transform_rotation.get() * 0.017453292f)
            .then_translate(origin);
    }

    // The same steps on the renderer's state; a renderer without rotation and scaling is left
    // with the two translations, which cancel.
    RenderingResult render(ItemRendererRef renderer, const ItemRc&, LogicalSize) const {
        const LogicalVector origin = transform_origin.get().to_vector();
        const ItemRendererVTable& r = *renderer.vtable();
        r.translate(renderer, origin);
        r.rotate(renderer, transform_rotation.get());
        r.scale(renderer, transform_scale_x.get(), transform_scale_y.get());
        r.translate(renderer, LogicalVector{-origin.x, -origin.y});
        return RenderingResult::ContinueRenderingChildren;
    }
};

} // namespace korva
