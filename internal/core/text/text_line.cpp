/*
 * Grows a line by one fragment at a time, counting whitespace in the text width only once more
 * text follows it.
 */
#include "core/text/text_line.h"

#include "core/text/i16_arithmetic.h"

namespace korva {

void TextLine::add_fragment(const TextFragment& fragment) {
    if (is_empty()) {
        byte_range = fragment.byte_range;
        glyph_range = fragment.glyph_range;
    } else {
        byte_range.end = fragment.byte_range.end;
        glyph_range.end = fragment.glyph_range.end;
    }
    if (fragment.is_whitespace_only()) {
        trailing_whitespace_width =
            saturating_add(trailing_whitespace_width, fragment.trailing_whitespace_width);
        trailing_whitespace_bytes += fragment.trailing_whitespace_bytes;
        return;
    }
    // The whitespace before the fragment now lies inside the line's text.
    text_width =
        saturating_add(saturating_add(text_width, trailing_whitespace_width), fragment.width);
    // Assigned, not added, as the earlier whitespace has just moved into the text width: 30 with 5
    // trailing, plus a fragment of 20 with 4, gives 55 with 4.
    trailing_whitespace_width = fragment.trailing_whitespace_width;
    trailing_whitespace_bytes = fragment.trailing_whitespace_bytes;
}

} // namespace korva
