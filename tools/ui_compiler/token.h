// The tokens of a description: names, numbers with their unit, strings, colour literals and
// punctuation. Keywords are names; the parser tells them apart.
#pragma once

#include <cstddef>
#include <string>

namespace korva::ui {

enum class TokenKind {
    Name,
    Number, // text holds the digits; unit the suffix: "", "px", "%", "ms" or "s"
    String, // text holds the value, escapes resolved
    Colour, // text holds the hex digits after '#'
    Punctuation,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::string unit;
    std::size_t offset = 0;

    bool is(const char* punctuation) const {
        return kind == TokenKind::Punctuation && text == punctuation;
    }
    bool is_name(const char* name) const { return kind == TokenKind::Name && text == name; }
};

} // namespace korva::ui
