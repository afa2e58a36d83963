// TextRange: a half-open range [start, end) of byte offsets into a text or of indices into a
// glyph vector.
#pragma once

#include <cstddef>

namespace korva {

struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;

    constexpr std::size_t len() const { return end - start; }
    constexpr bool is_empty() const { return start == end; }
    constexpr bool contains(std::size_t index) const { return index >= start && index < end; }

    friend constexpr bool operator==(TextRange, TextRange) = default;
};

} // namespace korva
