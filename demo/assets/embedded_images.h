// The panel's embedded images: static textures compiled at build time from the artwork in this
// folder (images.txt lists it) by the asset compiler, tools/asset_compiler. Components show
// image n through its descriptor KORVA_EMBEDDED_RESOURCE_<n>.
//
// The descriptors are ordinary constant data. The pixels they point at lie in the asset
// section (board/asset_section.h), image after image, which the board copies from the start
// of the external flash into external RAM at start-up. Read the pixels only after that copy.
#pragma once

#include "core/graphics/static_textures.h"

#include <array>

namespace korva {

extern const StaticTextures KORVA_EMBEDDED_RESOURCE_0;  // side-bar icon: home
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_1;  // side-bar icon: ink
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_2;  // side-bar icon: settings
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_3;  // "Copy" action tile
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_4;  // "Scan" action tile
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_5;  // combo box arrow
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_6;  // combo box popup shadow (nine-slice)
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_7;  // combo box popup highlight
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_8;  // combo box popup entry check mark
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_9;  // settings switch face
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_10; // settings switch check mark
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_11; // push button background
extern const StaticTextures KORVA_EMBEDDED_RESOURCE_12; // document picture of the position pages

// The descriptors by image number.
inline constexpr std::array<const StaticTextures*, 13> EMBEDDED_IMAGES = {
    &KORVA_EMBEDDED_RESOURCE_0,  &KORVA_EMBEDDED_RESOURCE_1,  &KORVA_EMBEDDED_RESOURCE_2,
    &KORVA_EMBEDDED_RESOURCE_3,  &KORVA_EMBEDDED_RESOURCE_4,  &KORVA_EMBEDDED_RESOURCE_5,
    &KORVA_EMBEDDED_RESOURCE_6,  &KORVA_EMBEDDED_RESOURCE_7,  &KORVA_EMBEDDED_RESOURCE_8,
    &KORVA_EMBEDDED_RESOURCE_9,  &KORVA_EMBEDDED_RESOURCE_10, &KORVA_EMBEDDED_RESOURCE_11,
    &KORVA_EMBEDDED_RESOURCE_12,
};

} // namespace korva
