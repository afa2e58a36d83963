// SharedString's out-of-line operations: appending with the terminator kept in place, UTF-8
// encoding of single characters, the separator swap and the number texts.
#include "core/base/shared_string.h"

#include "core/base/shortest_decimal.h"

#include <algorithm>
#include <functional>

namespace korva {
namespace {

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Utf8Encoding {
    char bytes[4];
    std::size_t length;
    std::string_view view() const { return {bytes, length}; }
};

Utf8Encoding encode_utf8(char32_t c) {
    if ((c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) {
        c = 0xfffd;
    }
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        return {{byte(c)}, 1};
    }
    if (c < 0x800) {
        return {{byte(0xc0 | (c >> 6)), byte(0x80 | (c & 0x3f))}, 2};
    }
    if (c < 0x10000) {
        return {{byte(0xe0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3f)), byte(0x80 | (c & 0x3f))},
                3};
    }
    return {{byte(0xf0 | (c >> 18)), byte(0x80 | ((c >> 12) & 0x3f)),
             byte(0x80 | ((c >> 6) & 0x3f)), byte(0x80 | (c & 0x3f))},
            4};
}

} // namespace

SharedString::SharedString(std::string_view text)
    : bytes_(SharedVector<std::uint8_t>::with_capacity(text.size() + 1)) {
    bytes_.extend(as_bytes(text));
    bytes_.push(0);
}

void SharedString::push_str(std::string_view text) {
    // Appending a view of this string itself: a second reference makes the detach below copy
    // into a new block and keeps the old one, under the view, alive until the end.
    SharedVector<std::uint8_t> source_block;
    const std::string_view own = as_str();
    if (!text.empty() && !own.empty() &&
        std::greater_equal<const char*>()(text.data(), own.data()) &&
        std::less_equal<const char*>()(text.data(), own.data() + own.size())) {
        source_block = bytes_;
    }

    const std::size_t old_size = bytes_.len();
    if (old_size == 0) {
        // Even empty text gets a block here: it then holds just the terminator.
        bytes_.detach(capacity_for_grow(bytes_.capacity(), text.size() + 1, 1));
        bytes_.extend(as_bytes(text));
        bytes_.push(0);
        return;
    }
    if (text.empty()) {
        return;
    }
    // Grow once for the whole text; the old terminator makes room for its first byte, which is
    // written last, over that terminator.
    bytes_.detach(capacity_for_grow(bytes_.capacity(), old_size + text.size(), 1));
    bytes_.extend(as_bytes(text.substr(1)));
    bytes_.push(0);
    bytes_.make_mut_slice()[old_size - 1] = static_cast<std::uint8_t>(text.front());
}

void SharedString::push(char32_t c) {
    push_str(encode_utf8(c).view());
}

void SharedString::push_repeated(char32_t c, std::size_t count) {
    bytes_.detach(std::max(bytes_.capacity(), bytes_.len() + count));
    const Utf8Encoding encoding = encode_utf8(c);
    for (std::size_t i = 0; i < count; ++i) {
        push_str(encoding.view());
    }
}

void SharedString::replace_characters(char32_t c) {
    const Utf8Encoding encoding = encode_utf8(c);
    if (encoding.length == 1) {
        bytes_.replace_range(".", encoding.view(), 1);
        return;
    }
    // The in-place replacement needs equal lengths; a longer separator rebuilds the text.
    const std::string_view text = as_str();
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        return;
    }
    SharedString replaced(text.substr(0, point));
    replaced.push_str(encoding.view());
    replaced.push_str(text.substr(point + 1));
    *this = std::move(replaced);
}

void SharedString::write_signed(std::int64_t value) {
    if (value < 0) {
        push_str("-");
        // Negated in unsigned arithmetic, so that the most negative value survives.
        write_unsigned(0 - static_cast<std::uint64_t>(value));
        return;
    }
    write_unsigned(static_cast<std::uint64_t>(value));
}

void SharedString::write_unsigned(std::uint64_t value) {
    char digits[20];
    std::size_t first = sizeof digits;
    do {
        digits[--first] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    push_str(std::string_view(digits + first, sizeof digits - first));
}

namespace {

std::string_view write_number_text(double value, ShortestDecimalBuffer& buffer) {
    // Below 2^24 every integer is exact in a 32-bit float, and the shorter 32-bit texts hide
    // the noise of double arithmetic (0.1 + 0.2 shows "0.3").
    if (value < 16777216.0 && value > -16777216.0) {
        return write_shortest_decimal(static_cast<float>(value), buffer);
    }
    return write_shortest_decimal(value, buffer);
}

} // namespace

void SharedString::write_number(double value) {
    ShortestDecimalBuffer buffer;
    push_str(write_number_text(value, buffer));
}

SharedString shared_string_from_number(double value) {
    ShortestDecimalBuffer buffer;
    SharedString text(write_number_text(value, buffer));
    const char32_t separator = context_decimal_separator();
    if (separator != U'.') {
        text.replace_characters(separator);
    }
    return text;
}

} // namespace korva
