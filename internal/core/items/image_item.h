// ImageItem: an image fitted into the item's rectangle. It asks the layout for the image's
// natural width and, for the width it gets, the height that keeps the image's aspect ratio.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/graphics/image.h"
#include "core/graphics/image_fit.h"
#include "core/item_tree/item_vtable.h"
#include "core/layout/layout_info.h"
#include "core/layout/orientation.h"
#include "core/properties/property.h"
#include "core/rendering/cached_rendering_data.h"
#include "core/rendering/item_enums.h"
#include "core/rendering/item_renderer.h"

namespace korva {

struct ImageItem {
    Property<Image> source;
    Property<LogicalLength> width;
    Property<LogicalLength> height;
    Property<ImageFit> image_fit;
    Property<ImageRendering> image_rendering;
    Property<Brush> colorize;
    CachedRenderingData cached_rendering_data;

    LayoutInfo layout_info(Orientation orientation, LogicalLength cross_axis_constraint,
                           WindowAdapter& window_adapter, const ItemRc& self_rc) const;

    RenderingResult render(ItemRendererRef renderer, const ItemRc& self_rc,
                           LogicalSize size) const {
        renderer.vtable()->draw_image(renderer, RenderImageRef::of(*this), self_rc, size);
        return RenderingResult::ContinueRenderingChildren;
    }
};

} // namespace korva
