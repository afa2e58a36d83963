// The thermostat's embedded images: static textures compiled at build time from the artwork in
// this folder (images.txt lists it) by the asset compiler. The descriptions show image n by its
// path, which the UI compiler turns into the descriptor KORVA_EMBEDDED_RESOURCE_<n>; the pixels
// lie in the asset section, which the board copies into external RAM at start-up.
#pragma once

#include "core/graphics/static_textures.h"

namespace korva {

extern const StaticTextures KORVA_EMBEDDED_RESOURCE_0; // tab icon: climate
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_1; // tab icon: schedule
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_2; // tab icon: energy
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_3; // the heating mark
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_4; // the mode chip's arrow

} // namespace korva
