// MinimalSoftwareWindow: the window adapter of the device. It owns the window and the software
// renderer and remembers whether the window asked for a redraw, so that the board's event loop
// draws only when something changed:
//
//     window.draw_if_needed([&](SoftwareRenderer& renderer) {
//         // wait until the display shows the front buffer, then
//         renderer.render(back_buffer, 480);
//         // clean the data cache over back_buffer, show it, swap the two buffers
//     });
//
// The callback renders exactly once, into the buffer that is shown next; with swapped buffers
// that is the one shown two frames before, and it is shown only after render has returned.
#pragma once

#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/geometry/window_geometry.h"
#include "core/platform/platform.h"
#include "core/platform/renderer.h"
#include "core/platform/window_adapter.h"
#include "core/window/window.h"
#include "renderers/software/repaint_buffer_type.h"
#include "renderers/software/scene_drawing.h"
#include "renderers/software/software_renderer.h"

#include <optional>
#include <utility>

namespace korva {

class MinimalSoftwareWindow {
public:
    MinimalSoftwareWindow(Weak<WindowAdapter> self, RepaintBufferType repaint_buffer_type,
                          const SceneDrawing& scene_drawing = default_scene_drawing())
        : renderer_(repaint_buffer_type, scene_drawing)
        , window_(std::move(self)) {}
    MinimalSoftwareWindow(const MinimalSoftwareWindow&) = delete;
    MinimalSoftwareWindow& operator=(const MinimalSoftwareWindow&) = delete;

    // A new adapter with a fresh renderer; downcast<MinimalSoftwareWindow>() reaches it.
    static Rc<WindowAdapter> create(RepaintBufferType repaint_buffer_type,
                                    const SceneDrawing& scene_drawing = default_scene_drawing()) {
        return WindowAdapter::create<MinimalSoftwareWindow>(repaint_buffer_type, scene_drawing);
    }

    // The window adapter's operations, in the order of its table.
    Window& window() { return window_; }
    Result<Ok, PlatformError> set_visible(bool) { return Ok{}; }
    std::optional<PhysicalPosition> position() { return std::nullopt; }
    void set_position(WindowPosition) {}
    // Stores the size in physical pixels and tells the window its new logical size.
    void set_size(WindowSize size);
    PhysicalSize size() const { return size_; }
    void request_redraw() { needs_redraw_ = true; }
    RendererRef renderer() { return renderer_.as_renderer(); }
    void update_window_properties(const WindowProperties&) {}
    std::optional<WindowAdapterInternalRef> internal() { return std::nullopt; }

    // When the window asked for a redraw since the last call, calls render_callback with the
    // renderer and answers true; otherwise answers false without calling it.
    template <typename F>
    bool draw_if_needed(F&& render_callback) {
        if (!std::exchange(needs_redraw_, false)) {
            return false;
        }
        std::forward<F>(render_callback)(renderer_);
        return true;
    }

    SoftwareRenderer& software_renderer() { return renderer_; }

private:
    PhysicalSize size_;
    SoftwareRenderer renderer_;
    bool needs_redraw_ = false;
    // Last, so that what the window releases as it goes still finds the renderer.
    Window window_;
};

} // namespace korva
