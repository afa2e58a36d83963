/*
 * Moves the board's platform into set_platform and turns a refusal into a fatal error, so callers
 * have no result to check.
 */
#include "board/install_backend.h"

#include "core/base/fatal.h"
#include "core/platform/korva_context.h"

namespace korva {

void install_backend(Platform platform) {
    Result<Ok, SetPlatformError> installed = set_platform(std::move(platform));
    if (installed.is_err()) [[unlikely]] {
        fatal_fmt("backend already initialized: ", message(installed.error()));
    }
}

} // namespace korva
