// TextFragmentIterator: a shaped text cut into the pieces that line breaking places whole.
// A fragment runs up to the next break opportunity (or the text's end); in cluster mode every
// cluster is a fragment of its own, which is how a line breaks between any two characters.
#pragma once

#include "core/text/glyph.h"
#include "core/text/glyph_cluster.h"
#include "core/text/line_break_iterator.h"
#include "core/text/text_range.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korva {

struct TextFragment {
    TextRange byte_range;
    TextRange glyph_range;
    // Up to the end of the last non-whitespace cluster.
    std::int16_t width = 0;
    // The whitespace after that, line separators included.
    std::int16_t trailing_whitespace_width = 0;
    std::size_t trailing_whitespace_bytes = 0;
    bool trailing_mandatory_break = false;

    constexpr bool is_whitespace_only() const {
        return byte_range.len() == trailing_whitespace_bytes;
    }

    friend constexpr bool operator==(const TextFragment&, const TextFragment&) = default;
};

enum class FragmentMode : std::uint8_t {
    // Up to the next break opportunity.
    Words,
    // One cluster each: the text may break anywhere.
    Clusters,
};

class TextFragmentIterator {
public:
    // The fragments from glyph_index on of a text shaped into glyphs.
    TextFragmentIterator(std::string_view text, std::span<const Glyph> glyphs, FragmentMode mode,
                         std::size_t glyph_index = 0);

    std::optional<TextFragment> next();

private:
    // Whether adding the cluster would carry one of the fragment's widths beyond i16.
    static bool would_overflow(const TextFragment& fragment, const GlyphCluster& cluster);
    static void add_cluster(TextFragment& fragment, const GlyphCluster& cluster);

    GlyphClusterIterator clusters_;
    LineBreakIterator breaks_;
    std::optional<LineBreak> next_break_;
    // A cluster that did not fit the previous fragment's widths.
    std::optional<GlyphCluster> held_cluster_;
    FragmentMode mode_;
};

} // namespace korva
