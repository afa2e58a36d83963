// The thermostat's bitmap font: Inter Medium rasterised at build time by the asset compiler, as
// fonts.txt in this folder lists it. Its glyphs lie in the asset section, so draw text only after
// the board has copied it.
#pragma once

#include "core/platform/renderer.h"
#include "core/rendering/bitmap_font.h"

namespace korva {

// "Inter 24pt Medium", weight 500.
extern const BitmapFont KORVA_EMBEDDED_RESOURCE_5;

// Registers the font with the renderer, so that texts find it by its family name.
inline void register_thermostat_font(RendererRef renderer) {
    renderer.vtable()->register_bitmap_font(renderer, KORVA_EMBEDDED_RESOURCE_5);
}

} // namespace korva
