// MatchedFont: what every text operation starts from, a font request matched against the
// registered bitmap fonts at a scale factor, with the text layout over the chosen font. The
// layout refers to the font, so the two live together in one object that stays where it is.
#pragma once

#include "core/geometry/lengths.h"
#include "core/rendering/font_request.h"
#include "core/text/text_layout.h"
#include "renderers/software/fonts/match_font.h"
#include "renderers/software/fonts/pixel_font.h"
#include "renderers/software/fonts/text_layout_for_font.h"

namespace korva {

class MatchedFont {
public:
    // With no font registered, this is the fatal error that names the build option.
    MatchedFont(const FontRequest& request, ScaleFactor scale_factor)
        : font_(match_font(request, scale_factor))
        , layout_(text_layout_for_font(font_, request, scale_factor)) {}
    MatchedFont(const MatchedFont&) = delete;
    MatchedFont& operator=(const MatchedFont&) = delete;

    const PixelFont& font() const { return font_; }
    const TextLayout& layout() const { return layout_; }

private:
    PixelFont font_;
    TextLayout layout_;
};

} // namespace korva
