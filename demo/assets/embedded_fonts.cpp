/*
 * Hands the embedded fonts to the renderer one by one, in list order.
 */
#include "demo/assets/embedded_fonts.h"

namespace korva {

void register_embedded_fonts(RendererRef renderer) {
    for (const BitmapFont* font : EMBEDDED_FONTS) {
        renderer.vtable()->register_bitmap_font(renderer, *font);
    }
}

} // namespace korva
