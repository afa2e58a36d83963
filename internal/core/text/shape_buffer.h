// ShapeBuffer: the glyphs of a whole text in one font, one glyph per character, in text order.
// A character the font has no glyph for gets glyph id 0 and an advance of the font's pixel
// size, so that it still takes room on its line.
//
// The glyph vector is the one allocation of a text layout. With a single font a text never
// needs splitting into runs, so the buffer holds its one run in place.
#pragma once

#include "core/text/glyph.h"
#include "core/text/text_layout.h"
#include "core/text/text_range.h"

#include <span>
#include <string_view>
#include <vector>

namespace korva {

// A piece of the text shaped in one go: its bytes and the glyphs they gave.
struct TextRun {
    TextRange byte_range;
    TextRange glyph_range;

    friend constexpr bool operator==(TextRun, TextRun) = default;
};

class ShapeBuffer {
public:
    ShapeBuffer(const TextLayout& layout, std::string_view text);

    std::span<const Glyph> glyphs() const { return glyphs_; }
    // None for an empty text, else the one run of the whole text.
    std::span<const TextRun> text_runs() const {
        return {&run_, glyphs_.empty() ? std::size_t{0} : std::size_t{1}};
    }

private:
    std::vector<Glyph> glyphs_;
    TextRun run_;
};

// The glyph of one character, with the layout's letter spacing in its advance.
Glyph shape_char(const TextLayout& layout, char32_t c, std::size_t text_byte_offset);

} // namespace korva
