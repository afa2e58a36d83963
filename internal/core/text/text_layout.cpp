/*
 * Measures texts by shaping them and running the line breaker or the fragment iterator over the
 * glyphs, keeping only the largest width and, for sizes, a line count. Each measurement shapes its
 * text afresh. Whitespace at the end of a line or fragment is not in these widths.
 */
#include "core/text/text_layout.h"

#include "core/text/i16_arithmetic.h"
#include "core/text/shape_buffer.h"
#include "core/text/text_fragment_iterator.h"
#include "core/text/text_line_breaker.h"

#include <algorithm>

namespace korva {

std::int16_t TextLayout::half_leading() const {
    // Negative when the line height is below the font's: 15 against 20 gives -5 / 2 = -2.
    return checked_div(saturating_sub(line_height(), font_.height()), 2);
}

CursorBand TextLayout::cursor_band() const {
    // With such a small line height the band keeps the full font height and starts above the
    // line's top.
    return CursorBand{std::max(font_.height(), line_height()), half_leading()};
}

PhysicalSizeI16 TextLayout::text_size(std::string_view text, std::optional<std::int16_t> max_width,
                                      TextWrap wrap, std::optional<std::size_t> max_lines) const {
    const ShapeBuffer shaped(*this, text);
    TextLineBreaker breaker(
        text, shaped.glyphs(),
        LineBreakOptions{.available_width = max_width, .wrap = wrap, .max_lines = max_lines});
    std::int16_t width = 0;
    std::int16_t line_count = 0;
    while (const std::optional<TextLine> line = breaker.next()) {
        width = std::max(width, line->text_width);
        line_count = saturating_add(line_count, 1);
    }
    // An empty text still has one line, so it measures 0 by one line height unless max_lines is 0.
    return PhysicalSizeI16{width, saturating_mul(line_count, line_height())};
}

ContentWidths TextLayout::content_widths(std::string_view text) const {
    const ShapeBuffer shaped(*this, text);
    std::int16_t widest_fragment = 0;
    TextFragmentIterator fragments(text, shaped.glyphs(), FragmentMode::Words);
    while (const std::optional<TextFragment> fragment = fragments.next()) {
        widest_fragment = std::max(widest_fragment, fragment->width);
    }
    std::int16_t widest_line = 0;
    TextLineBreaker breaker(text, shaped.glyphs(), LineBreakOptions{});
    while (const std::optional<TextLine> line = breaker.next()) {
        widest_line = std::max(widest_line, line->text_width);
    }
    return ContentWidths{widest_fragment, widest_line};
}

} // namespace korva
