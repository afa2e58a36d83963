/*
 * Builds each line by pulling fragments until one does not fit or carries a mandatory break. A
 * fragment that does not fit is held and opens the next line. When a word is too long even for an
 * empty line, reading restarts at that word cluster by cluster, and returns to whole words once
 * the line is done.
 */
#include "core/text/text_line_breaker.h"

#include <utility>

namespace korva {
namespace {

std::optional<std::int16_t> wrap_width(const LineBreakOptions& options) {
    if (options.single_line || options.wrap == TextWrap::NoWrap) {
        return std::nullopt;
    }
    return options.available_width;
}

FragmentMode initial_mode(const LineBreakOptions& options) {
    return wrap_width(options) && options.wrap == TextWrap::CharWrap ? FragmentMode::Clusters
                                                                     : FragmentMode::Words;
}

} // namespace

TextLineBreaker::TextLineBreaker(std::string_view text, std::span<const Glyph> glyphs,
                                 const LineBreakOptions& options)
    : text_(text)
    , glyphs_(glyphs)
    , available_width_(wrap_width(options))
    , wrap_(options.wrap)
    , max_lines_(options.max_lines)
    , single_line_(options.single_line)
    , fragments_(text, glyphs, initial_mode(options)) {}

bool TextLineBreaker::fits(const TextLine& line, const TextFragment& fragment) const {
    // Whitespace only adds to the trailing whitespace, which is not part of the text width.
    if (fragment.is_whitespace_only()) {
        return true;
    }
    // Needs a wrapping text, since the width is dereferenced. Whitespace already on the line
    // counts but the fragment's own trailing whitespace does not: 30 + 5 + 20 = 55 fits a width of
    // 55.
    return std::int32_t{line.text_width} + line.trailing_whitespace_width + fragment.width <=
           *available_width_;
}

std::optional<TextFragment> TextLineBreaker::next_fragment() {
    if (held_fragment_) {
        return std::exchange(held_fragment_, std::nullopt);
    }
    return fragments_.next();
}

void TextLineBreaker::restart_fragments(std::size_t glyph_index, FragmentMode mode) {
    held_fragment_.reset();
    fragments_ = TextFragmentIterator(text_, glyphs_, mode, glyph_index);
}

std::optional<TextLine> TextLineBreaker::next() {
    if (at_end_ || (max_lines_ && line_count_ >= *max_lines_)) {
        return std::nullopt;
    }
    TextLine line;
    while (true) {
        const std::optional<TextFragment> fragment = next_fragment();
        if (!fragment) {
            at_end_ = true;
            break;
        }
        const bool ends_line = fragment->trailing_mandatory_break && !single_line_;
        if (!wraps() || fits(line, *fragment)) {
            line.add_fragment(*fragment);
            if (ends_line) {
                break;
            }
            continue;
        }
        if (!line.is_empty()) {
            held_fragment_ = fragment;
            break;
        }
        if (wrap_ == TextWrap::WordWrap && !breaking_anywhere_) {
            breaking_anywhere_ = true;
            // The line is still empty here, so reading the word again from its first glyph places
            // nothing twice.
            restart_fragments(fragment->glyph_range.start, FragmentMode::Clusters);
            continue;
        }
        // A single cluster wider than the line: it stands alone, or with whitespace after it.
        line.add_fragment(*fragment);
        if (ends_line) {
            break;
        }
    }
    if (breaking_anywhere_) {
        breaking_anywhere_ = false;
        // A held cluster was read but not placed, so word mode resumes at it. A word of ten equal
        // clusters on lines with room for four is split into 4, 4 and 2, and the last two can
        // share their line with the words after them.
        const std::size_t resume_at =
            held_fragment_ ? held_fragment_->glyph_range.start : line.glyph_range.end;
        restart_fragments(resume_at, FragmentMode::Words);
    }
    // An empty line at the text's end counts only if it is the first: "a\n" gives one line, and so
    // does an empty text.
    if (line.is_empty() && line_count_ > 0) {
        return std::nullopt;
    }
    ++line_count_;
    return line;
}

} // namespace korva
