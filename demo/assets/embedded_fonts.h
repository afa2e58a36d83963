// The panel's bitmap fonts: Inter rasterised at build time from Debian's fonts-inter by the
// asset compiler (tools/asset_compiler), as fonts.txt in this folder lists them; the renderings
// ship under the SIL Open Font License beside the list (Inter-OFL.txt).
//
// The records are ordinary constant data; the glyph bitmaps they point at lie in the asset
// section with the images' pixels (board/asset_section.h), so draw text only after the
// board has copied it.
#pragma once

#include "core/platform/renderer.h"
#include "core/rendering/bitmap_font.h"

#include <array>

namespace korva {

// The window's default family, "Inter 24pt Medium", weight 500.
extern const BitmapFont KORVA_EMBEDDED_RESOURCE_13;
// The queue rows' family, "Inter 24pt", weight 400.
extern const BitmapFont KORVA_EMBEDDED_RESOURCE_14;

// The fonts in the order they are registered.
inline constexpr std::array<const BitmapFont*, 2> EMBEDDED_FONTS = {
    &KORVA_EMBEDDED_RESOURCE_13,
    &KORVA_EMBEDDED_RESOURCE_14,
};

// Registers both fonts with the renderer, 13 first, so that texts find them by family name.
// The main window calls it once, when it has its window adapter.
void register_embedded_fonts(RendererRef renderer);

} // namespace korva
