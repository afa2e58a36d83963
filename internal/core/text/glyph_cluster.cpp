/*
 * Groups shaped glyphs in one forward pass: each call to next() consumes the run of adjacent
 * glyphs sharing a text_byte_offset and leaves glyph_index_ at the following run, so glyphs must
 * come in text order.
 */
#include "core/text/glyph_cluster.h"

#include "core/text/i16_arithmetic.h"
#include "core/text/utf8_chars.h"
#include "core/text/white_space.h"

namespace korva {

std::optional<GlyphCluster> GlyphClusterIterator::next() {
    if (glyph_index_ >= glyphs_.size()) {
        return std::nullopt;
    }
    const std::size_t byte_start = glyphs_[glyph_index_].text_byte_offset;
    GlyphCluster cluster;
    cluster.glyph_range.start = glyph_index_;
    while (glyph_index_ < glyphs_.size() && glyphs_[glyph_index_].text_byte_offset == byte_start) {
        cluster.width = saturating_add(cluster.width, glyphs_[glyph_index_].advance);
        ++glyph_index_;
    }
    cluster.glyph_range.end = glyph_index_;
    // The cluster reaches up to where the next one starts; the last one to the text's end.
    const std::size_t byte_end =
        glyph_index_ < glyphs_.size() ? glyphs_[glyph_index_].text_byte_offset : text_.size();
    // Offsets 0, 0, 2 in a 3-byte text give the byte ranges 0-2 and 2-3.
    cluster.byte_range = {byte_start, byte_end};
    const char32_t c = decode_utf8_at(text_, byte_start).value;
    cluster.is_whitespace = is_white_space(c);
    cluster.is_line_separator = is_line_separator(c);
    return cluster;
}

} // namespace korva
