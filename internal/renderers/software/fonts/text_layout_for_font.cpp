/*
 * Passes the font to a TextLayout with the request's letter spacing and line height as saturated
 * 16-bit physical pixels; a value the request leaves out stays empty.
 */
#include "renderers/software/fonts/text_layout_for_font.h"

#include "core/base/numeric_cast.h"

#include <cmath>

namespace korva {

TextLayout text_layout_for_font(const PixelFont& font, const FontRequest& request,
                                ScaleFactor scale_factor) {
    std::optional<std::int16_t> letter_spacing;
    if (request.letter_spacing) {
        letter_spacing =
            saturating_cast<std::int16_t>(request.letter_spacing->get() * scale_factor.get());
    }
    std::optional<std::int16_t> line_height;
    if (request.line_height_factor) {
        // A multiple of the font's natural height, which is already in physical pixels.
        const float height = std::round(*request.line_height_factor * font.height());
        // fmax turns a negative height, and NaN as well, into 0. A factor of 1.5 on a font 13
        // pixels high gives 19.5, rounded to 20.
        line_height = saturating_cast<std::int16_t>(std::fmax(height, 0.0f));
    }
    return TextLayout(TextFont::of(font), letter_spacing, line_height);
}

} // namespace korva
