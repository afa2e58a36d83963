// The character classes that line breaking and glyph clusters need, without a Unicode
// database: the White_Space set and the characters that end a line.
#pragma once

namespace korva {

// The characters with the Unicode White_Space property.
constexpr bool is_white_space(char32_t c) {
    return (c >= U'\u0009' && c <= U'\u000D') || c == U' ' || c == U'\u0085' || c == U'\u00A0' ||
           c == U'\u1680' || (c >= U'\u2000' && c <= U'\u200A') || c == U'\u2028' ||
           c == U'\u2029' || c == U'\u202F' || c == U'\u205F' || c == U'\u3000';
}

// Line feed, line separator and paragraph separator: a line always ends after them.
constexpr bool is_line_separator(char32_t c) {
    return c == U'\n' || c == U'\u2028' || c == U'\u2029';
}

} // namespace korva
