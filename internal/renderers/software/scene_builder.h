// SceneBuilder: the software renderer's item renderer. The tree walk hands it one item at a
// time; it keeps the state of the walk (offset, clip, opacity) on a stack, turns each item into
// drawing commands in buffer pixels and has the command processor draw them at once, inside
// the frame's region. Nothing is retained between commands.
//
// It needs no window: render_component_to_buffer draws a component's item tree into any
// buffer. Texts are drawn glyph by glyph from the registered bitmap fonts, one alpha-map
// texture command per glyph.
//
// Each part of the class is defined in a file of its own: the state and rectangles in
// scene_builder.cpp, images in scene_builder_images.cpp, texts in scene_builder_text.cpp and
// clips in scene_builder_clips.cpp.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/graphics/image.h"
#include "core/graphics/image_fit.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/rendering/item_renderer.h"
#include "core/text/text_paragraph_layout.h"
#include "renderers/software/fonts/pixel_font.h"
#include "renderers/software/frame_geometry.h"
#include "renderers/software/physical_region.h"
#include "renderers/software/render_state.h"
#include "renderers/software/render_to_buffer.h"
#include "renderers/software/target_pixel_slice.h"

#include <string_view>
#include <vector>

namespace korva {

// The inside of a clip with a border: the rectangle inset by the border width (kept between 0
// and half the width and height) and the corner radii reduced by it, not below 0.
struct ClipContentBox {
    LogicalRect rect;
    LogicalBorderRadius radius;

    friend constexpr bool operator==(const ClipContentBox&, const ClipContentBox&) = default;
};
ClipContentBox clip_content_box(const LogicalRect& rect, LogicalLength border_width,
                                const LogicalBorderRadius& radius);

class SceneBuilder {
public:
    // Draws into buffer, only inside region (buffer pixels). window is what window() answers;
    // without one, asking for it is fatal.
    SceneBuilder(const FrameGeometry& frame, TargetPixelSlice buffer, const PhysicalRegion& region,
                 WindowInner* window = nullptr);
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    ItemRendererRef as_item_renderer() { return ItemRendererRef::of(*this); }
    RenderToBuffer& processor() { return processor_; }
    const RenderState& current_state() const { return current_; }
    const FrameGeometry& frame() const { return frame_; }

    // Whether a rectangle of the current item (relative to its origin) can show anything: it
    // has an area, the opacity is above 0.01 and it overlaps the clip.
    bool should_draw(const LogicalRect& rect) const;

    // The item renderer's operations, in the order of its table.
    void draw_rectangle(RenderRectangleRef item, const ItemRc& self_rc, LogicalSize size);
    void draw_border_rectangle(RenderBorderRectangleRef item, const ItemRc& self_rc,
                               LogicalSize size);
    // The window's background is filled when the frame starts.
    void draw_window_background(RenderRectangleRef, const ItemRc&, LogicalSize) {}
    void draw_image(RenderImageRef item, const ItemRc& self_rc, LogicalSize size);
    // Laid out in the item's box with its alignment, wrapping, eliding and line limit, and
    // clipped to the item.
    void draw_text(RenderTextRef item, const ItemRc& self_rc, LogicalSize size);
    void draw_text_input(const TextInput&, const ItemRc&, LogicalSize) {}
    void draw_box_shadow(const BoxShadow&, const ItemRc&, LogicalSize) {}
    RenderingResult visit_opacity(const Opacity& item, const ItemRc& self_rc, LogicalSize size);
    RenderingResult visit_layer(const Layer&, const ItemRc&, LogicalSize) {
        return RenderingResult::ContinueRenderingChildren;
    }
    RenderingResult visit_clip(const Clip& item, const ItemRc& self_rc, LogicalSize size);
    // The clip becomes its intersection with the content box of rect inside border_width; with
    // radii, the children are drawn through its rounded corners too.
    bool combine_clip(LogicalRect rect, LogicalBorderRadius radius, LogicalLength border_width);
    LogicalRect get_current_clip() { return current_.clip; }
    void translate(LogicalVector distance);
    LogicalTransform current_transform() { return LogicalTransform::translation(current_.offset); }
    // No transformations: items are drawn unrotated and unscaled.
    void rotate(float) {}
    void scale(float, float) {}
    void apply_opacity(float opacity) { current_.alpha *= opacity; }
    bool global_alpha_transparent() { return current_.alpha == 0.0f; }
    void save_state() { state_stack_.push_back(current_); }
    // Restoring more states than were saved is fatal.
    void restore_state();
    float scale_factor() { return frame_.scale_factor.get(); }
    // Premultiplied pixels from the source, one per physical pixel, at the current origin.
    void draw_cached_pixmap(const ItemRc& item, CachedPixmapSource source);
    // On lines from the current origin, unwrapped, within the current clip.
    void draw_string(std::string_view text, const FontRequest& font, Color color);
    // At one image pixel per physical pixel, at the current origin.
    void draw_image_direct(const Image& image);
    // Drawn when the bounding rectangle overlaps the clip; computing it records no dependency.
    ItemFilterResult filter_item(const ItemRc& item, WindowAdapter& window_adapter);
    WindowInner& window();

    // Draws the part fit names of image (not a nine-slice image) at the current origin,
    // colorized with colorize when its alpha is not 0.
    void draw_image_impl(const ImageInner& image, const FitResult& fit, Color colorize);

private:
    // A rectangle in whole buffer pixels; beyond 16 bits is fatal.
    static PhysicalRectI16 to_whole_pixels(const PhysicalRect& rect);
    // A rectangle of the current item, in the window's physical pixels and in buffer pixels.
    PhysicalRect physical_window_rect(const LogicalRect& rect) const;
    PhysicalRect physical_geometry(const LogicalRect& rect) const;
    // The clip in whole buffer pixels; beyond 16 bits is fatal.
    PhysicalRectI16 physical_clip() const;
    // Has the processor draw through the rounded corners of a clip's content box as well.
    void enter_rounded_clip(const ClipContentBox& content);
    // The state's opacity as 0 to 255.
    std::uint8_t alpha_byte() const;
    // A text's colour with the state's opacity.
    Color text_color(Color color) const;
    // Draws args at geometry (buffer pixels) with the state's clip and opacity.
    void process_rectangle(const PhysicalRect& geometry, DrawRectangleArgs args);
    // Draws the glyphs of a paragraph laid out with origin (buffer pixels before the rotation)
    // as its box's corner, within clip (buffer pixels).
    void draw_paragraph(const TextParagraphLayout& paragraph, const PixelFont& font,
                        PhysicalPointI16 origin, const PhysicalRectI16& clip, Color color);
    // Pixels of an image lying at a rectangle of its source grid.
    struct ImageTexture;
    // Draws the part of texture inside requested (the fitted part of the source grid), each
    // source pixel scale_x × scale_y buffer pixels.
    void draw_image_texture(const ImageTexture& texture, const PhysicalRect& requested,
                            float scale_x, float scale_y, const FitResult& fit);

    FrameGeometry frame_;
    RenderToBuffer processor_;
    RenderState current_;
    std::vector<RenderState> state_stack_;
    WindowInner* window_;
};

// Draws the items of component, its root at origin (window coordinates), into buffer within
// region (buffer pixels). Only the items are drawn; the background is the caller's.
void render_component_to_buffer(const ItemTreeRc& component, WindowAdapter& window_adapter,
                                const FrameGeometry& frame, TargetPixelSlice buffer,
                                const PhysicalRegion& region, LogicalPoint origin = {});

} // namespace korva
