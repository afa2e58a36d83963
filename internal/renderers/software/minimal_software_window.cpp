/*
 * Stores the physical size before dispatching the resize, so size() is already current while the
 * event is handled.
 */
#include "renderers/software/minimal_software_window.h"

#include "core/window/window_event.h"

namespace korva {

void MinimalSoftwareWindow::set_size(WindowSize size) {
    const ScaleFactor scale(window_.scale_factor());
    size_ = size.to_physical(scale);
    window_.dispatch_event(WindowEvent{WindowEvent::Resized{size.to_logical(scale)}});
}

} // namespace korva
