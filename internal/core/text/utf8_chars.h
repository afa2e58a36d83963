// Decoding the characters of a UTF-8 text with their byte positions. Texts come from models,
// from callers and from the firmware's own data, and not all of them are valid UTF-8: each
// maximal ill-formed piece decodes as one U+FFFD, and decoding never reads past the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace korva {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

struct DecodedChar {
    char32_t value = 0;
    std::size_t byte_offset = 0;
    // 1 to 4; an ill-formed piece may be shorter than its lead byte announced.
    std::size_t byte_length = 0;

    constexpr std::size_t byte_end() const { return byte_offset + byte_length; }
};

// The character starting at byte_offset, which must lie inside the text.
DecodedChar decode_utf8_at(std::string_view text, std::size_t byte_offset);

// The characters of a text in order, starting at a byte offset.
class Utf8Chars {
public:
    explicit Utf8Chars(std::string_view text, std::size_t byte_offset = 0)
        : text_(text)
        , offset_(byte_offset) {}

    std::optional<DecodedChar> next() {
        if (offset_ >= text_.size()) {
            return std::nullopt;
        }
        const DecodedChar decoded = decode_utf8_at(text_, offset_);
        offset_ = decoded.byte_end();
        return decoded;
    }

private:
    std::string_view text_;
    std::size_t offset_;
};

// The number of characters, counting each ill-formed piece as one.
std::size_t count_utf8_chars(std::string_view text);

// Whether the text has no ill-formed piece.
bool is_valid_utf8(std::string_view text);

} // namespace korva
