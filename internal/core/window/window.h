// Window: the public handle of a window, held by its adapter. A thin layer over WindowInner:
// showing, hiding, the scale factor and size, and the events a platform feeds in.
#pragma once

#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/geometry/window_geometry.h"
#include "core/platform/platform.h"
#include "core/platform/window_adapter.h"
#include "core/window/window_event.h"
#include "core/window/window_inner.h"

#include <utility>

namespace korva {

class Window {
public:
    explicit Window(Weak<WindowAdapter> window_adapter)
        : inner_(std::move(window_adapter)) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowInner& inner() { return inner_; }
    const WindowInner& inner() const { return inner_; }

    Result<Ok, PlatformError> show() { return inner_.show(); }
    Result<Ok, PlatformError> hide() { return inner_.hide(); }
    float scale_factor() const { return inner_.scale_factor(); }
    PhysicalSize size() const { return inner_.window_adapter()->size(); }
    void set_size(WindowSize size) { inner_.window_adapter()->set_size(size); }
    void request_redraw() const { inner_.window_adapter()->request_redraw(); }

    // Acts on the event; the answer says whether it was handled (an item took an input event,
    // or the window acted on it). Platform errors of a resize or a hide are returned.
    Result<bool, PlatformError> dispatch_event_with_result(const WindowEvent& event);
    // The same, with an error being fatal.
    void dispatch_event(const WindowEvent& event);

private:
    WindowInner inner_;
};

} // namespace korva
