// TextLineBreaker: a shaped text broken greedily into lines. Each line takes fragments while
// they fit; a word too long for an empty line is broken between characters, and a single
// character wider than the line stands alone on it. Line feeds and the Unicode line and
// paragraph separators always end a line, unless the text is a single line.
#pragma once

#include "core/rendering/item_enums.h"
#include "core/text/glyph.h"
#include "core/text/text_fragment_iterator.h"
#include "core/text/text_line.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korva {

struct LineBreakOptions {
    // Wrapping needs a width and a wrap mode other than NoWrap.
    std::optional<std::int16_t> available_width;
    TextWrap wrap = TextWrap::NoWrap;
    // Once reached, the last line ends where it stands and the rest of the text is dropped.
    std::optional<std::size_t> max_lines;
    // Everything on one line, line breaks included.
    bool single_line = false;
};

class TextLineBreaker {
public:
    // The glyphs are those the text was shaped into. An empty text gives one empty line.
    TextLineBreaker(std::string_view text, std::span<const Glyph> glyphs,
                    const LineBreakOptions& options);

    std::optional<TextLine> next();

private:
    bool wraps() const { return available_width_.has_value(); }
    bool fits(const TextLine& line, const TextFragment& fragment) const;
    std::optional<TextFragment> next_fragment();
    // Re-reads the text from a glyph on, in the given mode.
    void restart_fragments(std::size_t glyph_index, FragmentMode mode);

    std::string_view text_;
    std::span<const Glyph> glyphs_;
    // Set only when the text wraps.
    std::optional<std::int16_t> available_width_;
    TextWrap wrap_;
    std::optional<std::size_t> max_lines_;
    bool single_line_;
    TextFragmentIterator fragments_;
    // A fragment that did not fit the previous line; it starts the next.
    std::optional<TextFragment> held_fragment_;
    // Word wrap reads the current line cluster by cluster, after a word too long for it.
    bool breaking_anywhere_ = false;
    std::size_t line_count_ = 0;
    bool at_end_ = false;
};

} // namespace korva
