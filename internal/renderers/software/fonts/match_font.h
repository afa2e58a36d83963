// Choosing the registered bitmap font and stored size for a font request: the family if one is
// named, the italic style asked for, the nearest weight (the first registered on ties), and the
// largest stored size not above the one wanted, so that bitmap glyphs are never scaled.
#pragma once

#include "core/geometry/lengths.h"
#include "core/rendering/bitmap_font.h"
#include "core/rendering/font_request.h"
#include "renderers/software/fonts/pixel_font.h"

#include <span>

namespace korva {

// Among the registered fonts. With none registered, the first text operation stops with a
// fatal error that names the build option that embeds fonts.
PixelFont match_font(const FontRequest& request, ScaleFactor scale_factor);

PixelFont match_font(std::span<const BitmapFont* const> fonts, const FontRequest& request,
                     ScaleFactor scale_factor);

} // namespace korva
