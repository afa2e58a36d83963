// LineBreakIterator: the places where a text may or must be broken into lines. A line may
// break after a tab, a form feed, a carriage return or a space, and must break after a line
// feed, a line separator or a paragraph separator. The end of the text is not reported; the
// fragment iterator treats it as a last allowed break.
#pragma once

#include "core/text/utf8_chars.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korva {

enum class BreakOpportunity : std::uint8_t {
    Allowed,
    Mandatory,
};

struct LineBreak {
    // Just after the character that allows or forces the break.
    std::size_t byte_offset = 0;
    BreakOpportunity opportunity = BreakOpportunity::Allowed;

    friend constexpr bool operator==(LineBreak, LineBreak) = default;
};

class LineBreakIterator {
public:
    // Reports the breaks after the characters from byte_offset on.
    explicit LineBreakIterator(std::string_view text, std::size_t byte_offset = 0)
        : chars_(text, byte_offset) {}

    std::optional<LineBreak> next();

private:
    Utf8Chars chars_;
};

} // namespace korva
