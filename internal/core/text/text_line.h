// TextLine: one line of a laid-out text, the fragments placed on it. Its text width ends at
// its last non-whitespace cluster: trailing whitespace neither wraps a line nor counts when
// the line is aligned.
#pragma once

#include "core/text/text_fragment_iterator.h"
#include "core/text/text_range.h"

#include <cstddef>
#include <cstdint>

namespace korva {

struct TextLine {
    TextRange byte_range;
    TextRange glyph_range;
    std::int16_t text_width = 0;
    std::int16_t trailing_whitespace_width = 0;
    std::size_t trailing_whitespace_bytes = 0;

    constexpr bool is_empty() const { return byte_range.is_empty(); }

    // Appends a fragment that follows the line's last one in the text. Widths saturate.
    void add_fragment(const TextFragment& fragment);

    friend constexpr bool operator==(const TextLine&, const TextLine&) = default;
};

} // namespace korva
