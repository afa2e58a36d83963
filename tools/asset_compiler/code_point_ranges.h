// Parsing the lists of a font's characters and pixel sizes. Characters are a comma-separated
// list of code points and inclusive ranges, each in hexadecimal with or without a 0x or U+
// prefix: "0x20-0x5F,0x61-0x7E,U+2026". Pixel sizes are decimal: "12,14,16".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace korva::assets {

// Ascending and without duplicates; none when a piece is no code point or range.
std::optional<std::vector<char32_t>> parse_code_points(std::string_view list);

// Ascending and without duplicates; none when a piece is no positive 16-bit size.
std::optional<std::vector<std::int16_t>> parse_pixel_sizes(std::string_view list);

} // namespace korva::assets
