// Parsing the code points to embed: a comma-separated list of code points and inclusive
// ranges, each in hexadecimal with or without a 0x or U+ prefix: "0x20-0x5F,0x61-0x7E,U+2026".
#pragma once

#include "core/base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace korva::font_compiler {

// Ascending and without duplicates.
Result<std::vector<char32_t>, std::string> parse_code_points(std::string_view list);

// Ascending pixel sizes from a decimal list: "12,14,16".
Result<std::vector<std::int16_t>, std::string> parse_pixel_sizes(std::string_view list);

} // namespace korva::font_compiler
