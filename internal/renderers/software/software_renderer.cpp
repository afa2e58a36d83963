/*
 * Takes a frame from the window's state to pixels in nested steps. render checks the sizes and
 * enters the window's draw_contents, where draw_frame settles the background, gets the stale area
 * from frame_dirty_region and hands over to the scene drawing, which calls back into draw_items.
 * The partial rendering state, the last background and the previous frame's changes carry over
 * between frames, so the order of the steps within a frame matters. The window adapter is held
 * weakly, and the methods that need it have an answer for when it is gone.
 */
#include "renderers/software/software_renderer.h"

#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"
#include "core/platform/window_adapter.h"
#include "core/window/window.h"
#include "renderers/software/fonts/bitmap_fonts.h"
#include "renderers/software/partial_renderer.h"
#include "renderers/software/premultiplied_rgba_color.h"
#include "renderers/software/root_components.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace korva {

namespace {

// Stops the program when the value does not fit, so a size cannot wrap: 40000 is fatal instead of
// becoming -25536.
template <typename From>
std::int16_t to_i16(From value) {
    const std::optional<std::int16_t> pixels = try_numeric_cast<std::int16_t>(value);
    if (!pixels) [[unlikely]] {
        fatal("called `Option::unwrap()` on a `None` value");
    }
    return *pixels;
}

// The window in physical pixels (window orientation): the root window item's size, or a window
// filling the buffer.
PhysicalSizeI16 window_extent(const WindowInner& window, ScaleFactor scale,
                              std::size_t pixel_stride, std::size_t height,
                              RenderingRotation rotation) {
    // The item's size is logical: a width of 320 at scale 1.5 gives 480 physical pixels.
    if (std::optional<VRcMapped<ItemTreeVTable, WindowItem>> item = window.window_item()) {
        return {to_i16((*item)->width.get().get() * scale.get()),
                to_i16((*item)->height.get().get() * scale.get())};
    }
    // The buffer's size is turned back into window orientation. With a quarter turn, 480 pixels
    // per line and 272 lines make a window 272 wide and 480 high.
    return rotated_size(PhysicalSizeI16{to_i16(pixel_stride), to_i16(height)}, rotation);
}

// The root window item's background, or none (transparent). Read while the frame is drawn, so
// that a change of it asks for the next frame.
Brush window_background(const WindowInner& window) {
    if (std::optional<VRcMapped<ItemTreeVTable, WindowItem>> item = window.window_item()) {
        return (*item)->background.get();
    }
    return {};
}

} // namespace

PhysicalRegion SoftwareRenderer::render(std::span<Rgb565Pixel> buffer, std::size_t pixel_stride) {
    if (pixel_stride == 0) [[unlikely]] {
        fatal("attempt to divide by zero");
    }
    // Counts full lines only, and matters just when the window has no root item to give the size.
    const std::size_t height = buffer.size() / pixel_stride;
    // This strong reference is held to the end of render, which keeps the window behind the
    // references below alive.
    const std::optional<Rc<WindowAdapter>> adapter = window_adapter();
    if (!adapter) {
        return {};
    }
    WindowInner& window = (*adapter)->window().inner();
    const ScaleFactor scale(window.scale_factor());
    const PhysicalSizeI16 size = window_extent(window, scale, pixel_stride, height, rotation_);
    if (size.is_empty()) {
        return {};
    }
    const PhysicalSizeI16 in_buffer = rotated_size(size, rotation_);
    const auto width = static_cast<std::size_t>(in_buffer.width);
    const auto lines = static_cast<std::size_t>(in_buffer.height);
    // The last line needs only the window's width, not a full stride: 80x50 pixels at stride 100
    // need 100 * 49 + 80 = 4980 pixels. The return for an empty size above keeps lines - 1 from
    // wrapping around at zero lines.
    if (pixel_stride < width || buffer.size() < pixel_stride * (lines - 1) + width) [[unlikely]] {
        fatal_fmt("buffer of size ", buffer.size(), " with ", pixel_stride,
                  " pixels per line is too small to handle a window of size ", size.width, "x",
                  size.height);
    }
    const FrameGeometry frame{size, scale, rotation_};
    const TargetPixelSlice target = TargetPixelSlice::from_span(buffer, pixel_stride);
    // Stays empty, meaning nothing was drawn, unless draw_contents runs the callback.
    PhysicalRegion region;
    window.draw_contents([&](const ItemTreeRc&, WindowInner& drawn) {
        region = draw_frame(frame, target, drawn, **adapter);
    });
    return region;
}

PhysicalRegion SoftwareRenderer::draw_frame(const FrameGeometry& frame, TargetPixelSlice buffer,
                                            WindowInner& window, WindowAdapter& window_adapter) {
    const LogicalSize screen_size = frame.logical_window_size();
    if (!std::isfinite(screen_size.width) || !std::isfinite(screen_size.height)) [[unlikely]] {
        fatal("called `Option::unwrap()` on a `None` value");
    }
    const Rgb565Pixel background = Rgb565Pixel::from_opaque(
        PremultipliedRgbaColor::from_color(window_background(window).color()));
    // The colours are compared as RGB565, so a change lost in that conversion forces nothing, and
    // the first frame has no colour to compare with. The refresh has to be forced before
    // frame_dirty_region works out this frame's area.
    if (last_background_ && *last_background_ != background) {
        // Everything else may be unchanged: the whole screen shows the background through.
        partial_rendering_state_.force_screen_refresh();
    }
    last_background_ = background;
    const DirtyRegion dirty_region = frame_dirty_region(window, window_adapter, screen_size);
    const PhysicalRegion region = to_physical_region(dirty_region, frame);
    // Nothing to draw: the walk over the items would draw no pixel, and what it would record
    // of an item is recorded when the item is next drawn.
    if (region.is_empty()) {
        return region;
    }
    // The items are drawn wherever the region's pixels are cleared to the background.
    const DirtyRegion cleared = rounded_out_to_pixels(dirty_region, frame.scale_factor);

    // DrawFn is a plain function pointer and cannot carry captures, so what draw_items needs
    // travels through the void pointer. Items lives on this stack frame, so the callback may use
    // it only until with_scene_builder returns.
    struct Items {
        SoftwareRenderer& renderer;
        const DirtyRegion& dirty_region;
        WindowInner& window;
        WindowAdapter& window_adapter;
    } items{*this, cleared, window, window_adapter};
    scene_drawing_->with_scene_builder(
        frame, buffer, region, background, window,
        [](void* context, ItemRendererRef scene_builder) {
            Items& i = *static_cast<Items*>(context);
            i.renderer.draw_items(scene_builder, i.dirty_region, i.window, i.window_adapter);
        },
        &items);
    return region;
}

// apply_dirty_region fills dirty_region with the area to draw through its first argument. What it
// returns is something else, this frame's own changes, which only swapped buffers need.
DirtyRegion SoftwareRenderer::frame_dirty_region(WindowInner& window, WindowAdapter& window_adapter,
                                                 LogicalSize screen_size) {
    DirtyRegion dirty_region;
    switch (repaint_buffer_type_) {
    // draw_items goes past the partial cache in this mode, so nothing in it is kept.
    case RepaintBufferType::NewBuffer:
        partial_rendering_state_.clear_cache();
        return DirtyRegion(LogicalRect::from_size(screen_size));
    case RepaintBufferType::ReusedBuffer:
        partial_rendering_state_.apply_dirty_region(dirty_region, window, window_adapter,
                                                    screen_size, nullptr);
        return dirty_region;
    // Only this frame's own changes are stored, not the joined area, or the area would grow from
    // frame to frame. If successive frames change A, B and C, the second draws A and B but stores
    // B, and the third draws B and C. Each borrow ends with its statement, so none is held while
    // apply_dirty_region runs.
    case RepaintBufferType::SwappedBuffers: {
        const DirtyRegion previous = std::exchange(*prev_frame_dirty_.borrow_mut(), DirtyRegion());
        const DirtyRegion own_changes = partial_rendering_state_.apply_dirty_region(
            dirty_region, window, window_adapter, screen_size, &previous);
        *prev_frame_dirty_.borrow_mut() = own_changes;
        return dirty_region;
    }
    }
    // Only a value that matches no case gets here, and its empty region draws nothing.
    return dirty_region;
}

void SoftwareRenderer::draw_items(ItemRendererRef scene_builder, const DirtyRegion& dirty_region,
                                  WindowInner& window, WindowAdapter& window_adapter) {
    const auto walk = scene_drawing_->render_component_items;
    // The whole screen is drawn, so the items go straight to the scene builder without being
    // filtered.
    if (repaint_buffer_type_ == RepaintBufferType::NewBuffer) {
        for_each_root_component(window, [&](const ItemTreeRc& component, LogicalPoint origin) {
            walk(component, scene_builder, origin, window_adapter);
        });
        return;
    }
    // One partial renderer serves all root components and gets the region rounded out to pixels.
    // At scale 1.5 a change ending at logical x 5 ends at 7.5 physical, so pixel 7 is cleared
    // whole and an item starting at x 5 has to be drawn too.
    PartialRenderer partial(partial_rendering_state_.partial_cache(), dirty_region, scene_builder);
    for_each_root_component(window, [&](const ItemTreeRc& component, LogicalPoint origin) {
        walk(component, partial.as_item_renderer(), origin, window_adapter);
    });
}

Result<Ok, PlatformError>
SoftwareRenderer::free_graphics_resources(VRef<ItemTreeVTable> component, const void* base,
                                          std::span<const VOffset<ItemVTable>> items) {
    // Nothing else may change when a component goes, yet the place where it was shown must be
    // drawn again.
    if (partial_rendering_state_.free_graphics_resources(component, base, items)) {
        // Without an adapter there is no window to redraw, and the call still succeeds.
        if (const std::optional<Rc<WindowAdapter>> adapter = window_adapter()) {
            (*adapter)->request_redraw();
        }
    }
    return Ok{};
}

// The qualified name is needed: a plain call would find this member again and recurse without end.
void SoftwareRenderer::register_bitmap_font(const BitmapFont& font) {
    ::korva::register_bitmap_font(font);
}

Result<Ok, SetRenderingNotifierError> SoftwareRenderer::set_rendering_notifier(RenderingNotifier) {
    return Err(SetRenderingNotifierError::Unsupported);
}

void SoftwareRenderer::set_window_adapter(const Rc<WindowAdapter>& window_adapter) {
    *maybe_window_adapter_.borrow_mut() = window_adapter.downgrade();
    partial_rendering_state_.clear_cache();
}

// Gives none both before an adapter is set and after the last strong reference to it is gone.
std::optional<Rc<WindowAdapter>> SoftwareRenderer::window_adapter() const {
    const auto stored = maybe_window_adapter_.borrow();
    if (!stored->has_value()) {
        return std::nullopt;
    }
    return (*stored)->upgrade();
}

// Read from the window on each call, so a changed scale factor is seen at once.
std::optional<ScaleFactor> SoftwareRenderer::scale_factor() const {
    const std::optional<Rc<WindowAdapter>> adapter = window_adapter();
    if (!adapter) {
        return std::nullopt;
    }
    return ScaleFactor((*adapter)->window().scale_factor());
}

} // namespace korva
