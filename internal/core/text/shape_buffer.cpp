/*
 * Shapes a text by looking up each decoded character by itself, with no kerning or ligatures, so
 * glyph indices and byte offsets rise together.
 */
#include "core/text/shape_buffer.h"

#include "core/text/i16_arithmetic.h"
#include "core/text/utf8_chars.h"

namespace korva {

Glyph shape_char(const TextLayout& layout, char32_t c, std::size_t text_byte_offset) {
    const TextFont& font = layout.font();
    Glyph glyph = font.glyph_for_char(c).value_or(Glyph{.advance = font.pixel_size()});
    glyph.text_byte_offset = text_byte_offset;
    // Spacing also goes on the fallback glyph and after the last character: three glyphs of
    // advance 10 with spacing 2 add up to 36.
    if (const std::optional<std::int16_t> spacing = layout.letter_spacing()) {
        glyph.advance = saturating_add(glyph.advance, *spacing);
    }
    return glyph;
}

ShapeBuffer::ShapeBuffer(const TextLayout& layout, std::string_view text) {
    // Counting first sizes the vector exactly: it is allocated once and wastes nothing.
    glyphs_.reserve(count_utf8_chars(text));
    Utf8Chars chars(text);
    while (const std::optional<DecodedChar> decoded = chars.next()) {
        glyphs_.push_back(shape_char(layout, decoded->value, decoded->byte_offset));
    }
    run_ = TextRun{{0, text.size()}, {0, glyphs_.size()}};
}

} // namespace korva
