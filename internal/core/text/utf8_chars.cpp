#include "core/text/utf8_chars.h"

#include "core/base/fatal.h"

#include <algorithm>
#include <cstdint>

namespace korva {
namespace {

struct LeadByte {
    // The number of continuation bytes that follow; 0 for ASCII and for bytes that lead nothing.
    std::size_t continuations;
    char32_t initial_bits;
    // The range of the first continuation byte: it excludes overlong forms, surrogates and
    // values beyond U+10FFFF, so that every accepted sequence is a Unicode scalar.
    std::uint8_t second_min;
    std::uint8_t second_max;
    bool valid;
};

constexpr LeadByte classify_lead(std::uint8_t byte) {
    if (byte < 0x80) {
        return {0, byte, 0, 0, true};
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {1, char32_t{byte} & 0x1Fu, 0x80, 0xBF, true};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {2, char32_t{byte} & 0x0Fu, std::uint8_t(byte == 0xE0 ? 0xA0 : 0x80),
                std::uint8_t(byte == 0xED ? 0x9F : 0xBF), true};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {3, char32_t{byte} & 0x07u, std::uint8_t(byte == 0xF0 ? 0x90 : 0x80),
                std::uint8_t(byte == 0xF4 ? 0x8F : 0xBF), true};
    }
    // A stray continuation byte, an overlong two-byte lead (C0, C1) or a lead beyond U+10FFFF.
    return {0, 0, 0, 0, false};
}

} // namespace

DecodedChar decode_utf8_at(std::string_view text, std::size_t byte_offset) {
    KORVA_ASSERT(byte_offset < text.size());
    const auto byte_at = [&](std::size_t index) { return static_cast<std::uint8_t>(text[index]); };
    const LeadByte lead = classify_lead(byte_at(byte_offset));
    if (!lead.valid) {
        return {REPLACEMENT_CHARACTER, byte_offset, 1};
    }
    char32_t value = lead.initial_bits;
    std::size_t length = 1;
    for (std::size_t i = 0; i < lead.continuations; ++i) {
        const std::size_t index = byte_offset + length;
        if (index >= text.size()) {
            return {REPLACEMENT_CHARACTER, byte_offset, length};
        }
        const std::uint8_t byte = byte_at(index);
        const std::uint8_t min = i == 0 ? lead.second_min : 0x80;
        const std::uint8_t max = i == 0 ? lead.second_max : 0xBF;
        if (byte < min || byte > max) {
            return {REPLACEMENT_CHARACTER, byte_offset, length};
        }
        value = (value << 6) | (char32_t{byte} & 0x3Fu);
        ++length;
    }
    return {value, byte_offset, length};
}

std::size_t count_utf8_chars(std::string_view text) {
    std::size_t count = 0;
    Utf8Chars chars(text);
    while (chars.next()) {
        ++count;
    }
    return count;
}

bool is_valid_utf8(std::string_view text) {
    // ASCII is valid as it stands, and most texts (font family names among them) are nothing
    // else: only what follows the first other byte needs decoding.
    const std::size_t first_non_ascii = static_cast<std::size_t>(
        std::ranges::find_if(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
        text.begin());
    text.remove_prefix(first_non_ascii);
    constexpr std::string_view encoded_replacement = "\uFFFD";
    Utf8Chars chars(text);
    while (const std::optional<DecodedChar> decoded = chars.next()) {
        // A decoded U+FFFD is either the character itself or an ill-formed piece.
        if (decoded->value == REPLACEMENT_CHARACTER &&
            text.substr(decoded->byte_offset, decoded->byte_length) != encoded_replacement) {
            return false;
        }
    }
    return true;
}

} // namespace korva
