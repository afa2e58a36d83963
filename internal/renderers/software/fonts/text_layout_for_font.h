// The text layout of a matched font for a font request: its letter spacing and line height in
// physical pixels.
#pragma once

#include "core/geometry/lengths.h"
#include "core/rendering/font_request.h"
#include "core/text/text_layout.h"
#include "renderers/software/fonts/pixel_font.h"

namespace korva {

// The layout refers to the font, which must outlive it.
TextLayout text_layout_for_font(const PixelFont& font, const FontRequest& request,
                                ScaleFactor scale_factor);
TextLayout text_layout_for_font(const PixelFont&& font, const FontRequest& request,
                                ScaleFactor scale_factor) = delete;

} // namespace korva
