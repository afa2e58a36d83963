/*
 * Merges two walks over one text, glyph clusters and break opportunities, into fragments. Both
 * start at the same glyph, and one break is read ahead, so a cluster that ends at its offset
 * closes the fragment. A cluster that would carry a width beyond i16 is held back and opens the
 * following fragment, so an extremely long word arrives in several pieces.
 */
#include "core/text/text_fragment_iterator.h"

#include "core/text/i16_arithmetic.h"

#include <limits>
#include <utility>

namespace korva {
namespace {

std::size_t byte_offset_of_glyph(std::string_view text, std::span<const Glyph> glyphs,
                                 std::size_t glyph_index) {
    // An index past the last glyph maps to the text's end, so an iterator started there finds no
    // further break.
    return glyph_index < glyphs.size() ? glyphs[glyph_index].text_byte_offset : text.size();
}

bool fits_i16(std::int32_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

TextFragmentIterator::TextFragmentIterator(std::string_view text, std::span<const Glyph> glyphs,
                                           FragmentMode mode, std::size_t glyph_index)
    : clusters_(text, glyphs, glyph_index)
    , breaks_(text, byte_offset_of_glyph(text, glyphs, glyph_index))
    , next_break_(breaks_.next())
    , mode_(mode) {}

bool TextFragmentIterator::would_overflow(const TextFragment& fragment,
                                          const GlyphCluster& cluster) {
    if (cluster.is_whitespace) {
        return !fits_i16(std::int32_t{fragment.trailing_whitespace_width} + cluster.width);
    }
    // The whitespace counts here because a non-whitespace cluster folds it into the width: 32000 +
    // 700 + 100 = 32800 is beyond 32767.
    return !fits_i16(std::int32_t{fragment.width} + fragment.trailing_whitespace_width +
                     cluster.width);
}

void TextFragmentIterator::add_cluster(TextFragment& fragment, const GlyphCluster& cluster) {
    if (fragment.byte_range.is_empty()) {
        fragment.byte_range = cluster.byte_range;
        fragment.glyph_range = cluster.glyph_range;
    } else {
        fragment.byte_range.end = cluster.byte_range.end;
        fragment.glyph_range.end = cluster.glyph_range.end;
    }
    if (cluster.is_whitespace) {
        fragment.trailing_whitespace_width =
            saturating_add(fragment.trailing_whitespace_width, cluster.width);
        fragment.trailing_whitespace_bytes += cluster.byte_range.len();
        return;
    }
    // Whitespace followed by more text is part of the fragment's width.
    fragment.width = saturating_add(
        saturating_add(fragment.width, fragment.trailing_whitespace_width), cluster.width);
    fragment.trailing_whitespace_width = 0;
    fragment.trailing_whitespace_bytes = 0;
}

std::optional<TextFragment> TextFragmentIterator::next() {
    TextFragment fragment;
    while (std::optional<GlyphCluster> cluster =
               held_cluster_ ? std::exchange(held_cluster_, std::nullopt) : clusters_.next()) {
        // A fragment takes at least one cluster, so a held cluster is placed by the next call and
        // cannot be held again.
        if (!fragment.byte_range.is_empty() && would_overflow(fragment, *cluster)) {
            held_cluster_ = cluster;
            break;
        }
        add_cluster(fragment, *cluster);
        // Breaks fall after characters, so one inside a cluster of several is passed over.
        while (next_break_ && next_break_->byte_offset < cluster->byte_range.end) {
            next_break_ = breaks_.next();
        }
        // A break at the cluster's end closes the fragment in both modes. A fragment cut short by
        // the text's end or by a held cluster keeps the mandatory flag false.
        if (next_break_ && next_break_->byte_offset == cluster->byte_range.end) {
            fragment.trailing_mandatory_break =
                next_break_->opportunity == BreakOpportunity::Mandatory;
            next_break_ = breaks_.next();
            break;
        }
        if (mode_ == FragmentMode::Clusters) {
            break;
        }
    }
    if (fragment.byte_range.is_empty()) {
        return std::nullopt;
    }
    return fragment;
}

} // namespace korva
