// Glyph clusters: the glyphs that came from one character, which a line never splits. A
// cluster is whitespace when its character is, and a line separator when the line must end
// after it.
#pragma once

#include "core/text/glyph.h"
#include "core/text/text_range.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korva {

struct GlyphCluster {
    TextRange byte_range;
    TextRange glyph_range;
    // The sum of the glyphs' advances, saturated at the i16 range.
    std::int16_t width = 0;
    bool is_whitespace = false;
    bool is_line_separator = false;

    friend constexpr bool operator==(GlyphCluster, GlyphCluster) = default;
};

// The clusters of a shaped text in order, starting at a glyph index. The glyphs are those the
// text was shaped into.
class GlyphClusterIterator {
public:
    GlyphClusterIterator(std::string_view text, std::span<const Glyph> glyphs,
                         std::size_t glyph_index = 0)
        : text_(text)
        , glyphs_(glyphs)
        , glyph_index_(glyph_index) {}

    std::optional<GlyphCluster> next();

private:
    std::string_view text_;
    std::span<const Glyph> glyphs_;
    std::size_t glyph_index_;
};

} // namespace korva
