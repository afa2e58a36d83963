/*
 * Turns the comma-separated lists into sorted vectors without repeats. Both parsers cut the list
 * with split, which keeps empty pieces, and end in parse_number, which refuses empty text, so an
 * empty list or a stray comma rejects the whole list. parse_code_points splits each piece again at
 * '-' to get the bounds of a range.
 */
#include "code_point_ranges.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korva::assets {
namespace {

// Every piece, empty ones included: "a,,b," has four.
std::vector<std::string_view> split(std::string_view list, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = list.find(separator, start);
        // After the last separator end is npos, and substr clips the huge count to the rest of the
        // list.
        pieces.push_back(list.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

template <typename Int>
std::optional<Int> parse_number(std::string_view text, int base) {
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character it cannot use, so comparing end refuses "12x"; a
    // value too large for Int sets error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<char32_t> parse_code_point(std::string_view text) {
    for (const std::string_view prefix : {"0x", "0X", "U+", "u+"}) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            break;
        }
    }
    const std::optional<std::uint32_t> value = parse_number<std::uint32_t>(text, 16);
    if (!value || *value > 0x10FFFF || (*value >= 0xD800 && *value <= 0xDFFF)) {
        return std::nullopt;
    }
    return static_cast<char32_t>(*value);
}

} // namespace

std::optional<std::vector<char32_t>> parse_code_points(std::string_view list) {
    std::vector<char32_t> code_points;
    for (const std::string_view piece : split(list, ',')) {
        const std::vector<std::string_view> bounds = split(piece, '-');
        const std::optional<char32_t> first = parse_code_point(bounds.front());
        // A single code point becomes a range of one: "42" gives first and last 0x42.
        const std::optional<char32_t> last =
            bounds.size() == 2 ? parse_code_point(bounds[1]) : first;
        if (!first || !last || bounds.size() > 2 || *last < *first) {
            return std::nullopt;
        }
        for (char32_t c = *first; c <= *last; ++c) {
            code_points.push_back(c);
        }
    }
    std::ranges::sort(code_points);
    // unique drops only adjacent repeats, so the sort must come first.
    const auto duplicates = std::ranges::unique(code_points);
    code_points.erase(duplicates.begin(), duplicates.end());
    return code_points;
}

std::optional<std::vector<std::int16_t>> parse_pixel_sizes(std::string_view list) {
    std::vector<std::int16_t> sizes;
    for (const std::string_view piece : split(list, ',')) {
        const std::optional<std::int16_t> size = parse_number<std::int16_t>(piece, 10);
        // The signed Int lets from_chars accept "-3", so the sign is tested here.
        if (!size || *size <= 0) {
            return std::nullopt;
        }
        sizes.push_back(*size);
    }
    std::ranges::sort(sizes);
    const auto duplicates = std::ranges::unique(sizes);
    sizes.erase(duplicates.begin(), duplicates.end());
    return sizes;
}

} // namespace korva::assets
