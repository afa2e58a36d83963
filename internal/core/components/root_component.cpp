/*
 * Goes through with_platform, either just to learn whether a platform is available or to run its
 * event loop between showing and hiding a window.
 */
#include "core/components/root_component.h"

#include "core/platform/korva_context.h"

namespace korva {

Result<Ok, PlatformError> ensure_backend() {
    return with_platform([](const Platform&) -> Result<Ok, PlatformError> { return Ok{}; });
}

Result<Ok, PlatformError> run_window(Window& window) {
    if (Result<Ok, PlatformError> shown = window.show(); shown.is_err()) {
        return shown;
    }
    Result<Ok, PlatformError> ran =
        with_platform([](const Platform& platform) { return platform.run_event_loop(); });
    // A failed loop returns before hide() is called.
    if (ran.is_err()) {
        return ran;
    }
    return window.hide();
}

} // namespace korva
