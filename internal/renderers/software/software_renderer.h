// SoftwareRenderer: the renderer of the device's window. It draws the window's items into a
// frame buffer of RGB565 pixels that the caller owns, and answers the window and the items
// through the renderer interface (core/platform/renderer.h).
//
// A frame draws only its region: everything for a buffer of unknown content, else what changed
// since the buffer was last drawn (partial_rendering_state.h), which for two alternating buffers
// is what changed in this frame and in the previous one. render returns the region, in buffer
// pixels.
#pragma once

#include "core/base/checked_cell.h"
#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/base/vref.h"
#include "core/geometry/lengths.h"
#include "core/graphics/brush.h"
#include "core/platform/platform.h"
#include "core/platform/renderer.h"
#include "core/rendering/dirty_region.h"
#include "renderers/software/fonts/software_text_operations.h"
#include "renderers/software/frame_geometry.h"
#include "renderers/software/partial_rendering_state.h"
#include "renderers/software/physical_region.h"
#include "renderers/software/rendering_rotation.h"
#include "renderers/software/repaint_buffer_type.h"
#include "renderers/software/rgb565_pixel.h"
#include "renderers/software/scene_drawing.h"
#include "renderers/software/target_pixel_slice.h"

#include <cstddef>
#include <optional>
#include <span>

namespace korva {

class WindowAdapter;
class WindowInner;

class SoftwareRenderer {
public:
    explicit SoftwareRenderer(RepaintBufferType repaint_buffer_type = RepaintBufferType::NewBuffer,
                              const SceneDrawing& scene_drawing = default_scene_drawing())
        : repaint_buffer_type_(repaint_buffer_type)
        , scene_drawing_(&scene_drawing) {}
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // Draws the frame into buffer, pixel_stride pixels per line, and returns the region it drew.
    // With swapped buffers, buffer must be the one shown two frames before. Nothing is drawn
    // without a window or for an empty window. A zero stride, a window size that does not fit
    // 16 bits and a buffer too small for the window are fatal.
    PhysicalRegion render(std::span<Rgb565Pixel> buffer, std::size_t pixel_stride);

    RepaintBufferType repaint_buffer_type() const { return repaint_buffer_type_; }
    RenderingRotation rendering_rotation() const { return rotation_; }
    // With a quarter turn, the buffer's lines run along the window's columns.
    void set_rendering_rotation(RenderingRotation rotation) { rotation_ = rotation; }
    PartialRenderingState& partial_rendering_state() { return partial_rendering_state_; }

    RendererRef as_renderer() { return RendererRef::of(*this); }

    // The renderer interface, in the order of its table. Texts are measured with the registered
    // bitmap fonts. A destroyed component's area is drawn again, and a redraw is asked for.
    LogicalSize text_size(RenderTextRef text, const ItemRc& item,
                          std::optional<LogicalLength> max_width, TextWrap wrap) {
        return software_text_size(as_renderer(), text, item, max_width, wrap);
    }
    std::optional<TextContentWidths> text_content_widths(RenderTextRef text, const ItemRc& item) {
        return software_text_content_widths(as_renderer(), text, item);
    }
    LogicalSize char_size(RenderTextRef text, const ItemRc& item, char32_t character) {
        return software_char_size(as_renderer(), text, item, character);
    }
    FontMetrics font_metrics(const FontRequest& font) {
        return software_font_metrics(as_renderer(), font);
    }
    LogicalLength text_line_height(const FontRequest& font) {
        return software_text_line_height(as_renderer(), font);
    }
    std::size_t text_input_byte_offset_for_position(const TextInput& input, const ItemRc& item,
                                                    LogicalPoint position) {
        return software_text_input_byte_offset_for_position(as_renderer(), input, item, position);
    }
    LogicalRect text_input_cursor_rect_for_byte_offset(const TextInput& input, const ItemRc& item,
                                                       std::size_t byte_offset) {
        return software_text_input_cursor_rect_for_byte_offset(as_renderer(), input, item,
                                                               byte_offset);
    }
    Result<Ok, PlatformError> free_graphics_resources(VRef<ItemTreeVTable> component,
                                                      const void* base,
                                                      std::span<const VOffset<ItemVTable>> items);
    void mark_dirty_region(const DirtyRegion& region) {
        partial_rendering_state_.mark_dirty_region(region);
    }
    void register_bitmap_font(const BitmapFont& font);
    // Nobody is told about the phases of rendering: the notifier is dropped.
    Result<Ok, SetRenderingNotifierError> set_rendering_notifier(RenderingNotifier notifier);
    // The cache belongs to the items of one window: a new window starts it afresh.
    void set_window_adapter(const Rc<WindowAdapter>& window_adapter);
    std::optional<Rc<WindowAdapter>> window_adapter() const;
    std::optional<ScaleFactor> scale_factor() const;
    Result<Ok, PlatformError> resize(PhysicalSize) { return Ok{}; }
    bool supports_transformations() const { return false; }

private:
    // Steps of a frame inside the window's redraw tracking: the region, the background, the
    // items.
    PhysicalRegion draw_frame(const FrameGeometry& frame, TargetPixelSlice buffer,
                              WindowInner& window, WindowAdapter& window_adapter);
    // The logical region this frame draws, cut to the screen.
    DirtyRegion frame_dirty_region(WindowInner& window, WindowAdapter& window_adapter,
                                   LogicalSize screen_size);
    void draw_items(ItemRendererRef scene_builder, const DirtyRegion& dirty_region,
                    WindowInner& window, WindowAdapter& window_adapter);

    CheckedCell<DirtyRegion> prev_frame_dirty_;
    // What the last frame filled its region with: a new background is drawn everywhere.
    std::optional<Rgb565Pixel> last_background_;
    PartialRenderingState partial_rendering_state_;
    CheckedCell<std::optional<Weak<WindowAdapter>>> maybe_window_adapter_;
    RepaintBufferType repaint_buffer_type_;
    RenderingRotation rotation_ = RenderingRotation::NoRotation;
    const SceneDrawing* scene_drawing_;
};

} // namespace korva
