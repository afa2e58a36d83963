// Installs a board's platform object as the runtime's platform. A board is installed once; a
// second installation is the fatal "backend already initialized: AlreadySet".
#pragma once

#include "core/platform/platform.h"

namespace korva {

void install_backend(Platform platform);

} // namespace korva
