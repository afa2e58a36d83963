/*
 * Walks the text one decoded character at a time and stops at the first that permits or forces a
 * break; the decoder keeps its place, so the next call carries on just after it.
 */
#include "core/text/line_break_iterator.h"

#include "core/text/white_space.h"

namespace korva {
namespace {

constexpr bool allows_break_after(char32_t c) {
    return c == U'\t' || c == U'\f' || c == U'\r' || c == U' ';
}

} // namespace

std::optional<LineBreak> LineBreakIterator::next() {
    while (const std::optional<DecodedChar> decoded = chars_.next()) {
        if (is_line_separator(decoded->value)) {
            return LineBreak{decoded->byte_end(), BreakOpportunity::Mandatory};
        }
        if (allows_break_after(decoded->value)) {
            return LineBreak{decoded->byte_end(), BreakOpportunity::Allowed};
        }
    }
    return std::nullopt;
}

} // namespace korva
