// BITMAP_FONTS: the fonts registered with the renderer, in registration order. The list is
// created on first use and only grows; the fonts are static data that live as long as the
// program.
#pragma once

#include "core/rendering/bitmap_font.h"

#include <span>

namespace korva {

void register_bitmap_font(const BitmapFont& font);
std::span<const BitmapFont* const> registered_bitmap_fonts();

} // namespace korva
