#include "core/components/root_component.h"

#include "core/platform/korva_context.h"

namespace korva {

Result<Ok, PlatformError> ensure_backend() {
    return with_platform([](const Platform&) -> Result<Ok, PlatformError> { return Ok{}; });
}

} // namespace korva
