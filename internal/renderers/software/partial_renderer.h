// PartialRenderer: the item renderer that draws a frame of a partially redrawn window. It sits
// in front of the item renderer that really draws (the scene builder) and lets through only
// the items that touch the frame's dirty region; each drawing operation of an item runs inside
// the item's own property tracker, so that a later change of anything the item read while
// drawing is seen in the next frame's dirty region, and, through the tracker, asks the window
// for a redraw. The state operations go straight to the renderer behind.
#pragma once

#include "core/base/checked_cell.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_rc.h"
#include "core/rendering/dirty_region.h"
#include "core/rendering/item_renderer.h"
#include "renderers/software/partial_renderer_cache.h"

#include <string_view>

namespace korva {

class PartialRenderer {
public:
    // Draws through actual_renderer the items that touch dirty_region (window coordinates).
    PartialRenderer(CheckedCell<PartialRendererCache>& cache, const DirtyRegion& dirty_region,
                    ItemRendererRef actual_renderer)
        : cache_(cache)
        , dirty_region_(dirty_region)
        , actual_renderer_(actual_renderer) {}
    PartialRenderer(const PartialRenderer&) = delete;
    PartialRenderer& operator=(const PartialRenderer&) = delete;

    ItemRendererRef as_item_renderer() { return ItemRendererRef::of(*this); }
    const DirtyRegion& dirty_region() const { return dirty_region_; }

    // Whether a rectangle in the current item's parent's coordinates shows inside the dirty
    // region, through the current clip.
    bool item_is_drawn(const LogicalRect& rect);

    // The item renderer's operations, in the order of its table.
    void draw_rectangle(RenderRectangleRef item, const ItemRc& self_rc, LogicalSize size);
    void draw_border_rectangle(RenderBorderRectangleRef item, const ItemRc& self_rc,
                               LogicalSize size);
    void draw_window_background(RenderRectangleRef item, const ItemRc& self_rc, LogicalSize size);
    void draw_image(RenderImageRef item, const ItemRc& self_rc, LogicalSize size);
    void draw_text(RenderTextRef item, const ItemRc& self_rc, LogicalSize size);
    void draw_text_input(const TextInput& item, const ItemRc& self_rc, LogicalSize size);
    void draw_box_shadow(const BoxShadow& item, const ItemRc& self_rc, LogicalSize size);
    RenderingResult visit_opacity(const Opacity& item, const ItemRc& self_rc, LogicalSize size);
    RenderingResult visit_layer(const Layer& item, const ItemRc& self_rc, LogicalSize size);
    RenderingResult visit_clip(const Clip& item, const ItemRc& self_rc, LogicalSize size);
    bool combine_clip(LogicalRect rect, LogicalBorderRadius radius, LogicalLength border_width) {
        return r().combine_clip(actual_renderer_, rect, radius, border_width);
    }
    LogicalRect get_current_clip() { return r().get_current_clip(actual_renderer_); }
    void translate(LogicalVector distance) { r().translate(actual_renderer_, distance); }
    LogicalTransform current_transform() { return r().current_transform(actual_renderer_); }
    void rotate(float angle_in_degrees) { r().rotate(actual_renderer_, angle_in_degrees); }
    void scale(float x_factor, float y_factor) { r().scale(actual_renderer_, x_factor, y_factor); }
    void apply_opacity(float opacity) { r().apply_opacity(actual_renderer_, opacity); }
    bool global_alpha_transparent() { return r().global_alpha_transparent(actual_renderer_); }
    void save_state() { r().save_state(actual_renderer_); }
    void restore_state() { r().restore_state(actual_renderer_); }
    float scale_factor() { return r().scale_factor(actual_renderer_); }
    void draw_cached_pixmap(const ItemRc& item, CachedPixmapSource source) {
        r().draw_cached_pixmap(actual_renderer_, item, source);
    }
    void draw_string(std::string_view text, const FontRequest& font, Color color) {
        r().draw_string(actual_renderer_, text, font, color);
    }
    void draw_image_direct(const Image& image) { r().draw_image_direct(actual_renderer_, image); }
    // An ordinary item that has been drawn before is drawn when the area it covered then shows
    // in the dirty region: if it has changed since, its new area is in the region too. A new
    // item is tested with its bounding rectangle now; items that clip or transform their
    // children always go on, because their children decide for themselves.
    ItemFilterResult filter_item(const ItemRc& item, WindowAdapter& window_adapter);
    WindowInner& window() { return r().window(actual_renderer_); }

private:
    const ItemRendererVTable& r() const { return *actual_renderer_.vtable(); }

    // Runs draw() with what it reads recorded by the item's tracker (made on first use), then
    // makes the evaluation in progress depend on the tracker. An item without a cache entry is
    // drawn without one.
    template <typename Draw>
    auto tracked(const ItemRc& item, Draw draw);

    CheckedCell<PartialRendererCache>& cache_;
    DirtyRegion dirty_region_;
    ItemRendererRef actual_renderer_;
};

} // namespace korva
