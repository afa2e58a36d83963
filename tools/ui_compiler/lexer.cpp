/*
 * Turns a description's text into tokens in one forward pass and closes the list with an End
 * token. The position `at_` is the state that moves: space and comments are skipped first, then
 * the next character decides the kind of token, and `at_` is left just after it. Errors go to the
 * shared Diagnostics and scanning continues, so one run can report several. Each token carries the
 * offset where it starts, for later messages.
 */
#include "lexer.h"

#include <array>
#include <cctype>
#include <string_view>

namespace korva::ui {
namespace {

// The cast matters: std::isalpha is undefined for negative values, which a plain char can hold for
// bytes beyond ASCII.
bool is_name_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Longest first, so that "=>" is not read as "=" then ">".
constexpr std::array<std::string_view, 33> PUNCTUATION = {
    "<=>", "=>", "->", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=",
    "*=",  "/=", "{",  "}",  "(",  ")",  "[",  "]",  ";",  ":",  ",",
    ".",   "=",  "+",  "-",  "*",  "/",  "<",  ">",  "!",  "?",  "%",
};

// Keeps references to the file and the diagnostics, so both must outlive it. The position is not
// reset, so one instance serves one run.
class Lexer {
public:
    Lexer(const SourceFile& file, Diagnostics& diagnostics)
        : file_(file)
        , text_(file.text())
        , diagnostics_(diagnostics) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        while (skip_space_and_comments()) {
            tokens.push_back(next());
        }
        // Placed at the text's size, so an error about something absent at the end still has a
        // location.
        tokens.push_back(Token{TokenKind::End, "", "", text_.size()});
        return tokens;
    }

private:
    // False at the end of the text.
    bool skip_space_and_comments() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (std::isspace(static_cast<unsigned char>(c)) != 0) {
                ++at_;
            } else if (text_.substr(at_, 2) == "//") {
                while (at_ < text_.size() && text_[at_] != '\n') {
                    ++at_;
                }
            } else if (text_.substr(at_, 2) == "/*") {
                const std::size_t start = at_;
                const std::size_t end = text_.find("*/", at_ + 2);
                if (end == std::string_view::npos) {
                    diagnostics_.error({&file_, start}, "comment without its end `*/`");
                    // The rest of the text counts as comment, so a lost end does not set off
                    // further errors.
                    at_ = text_.size();
                } else {
                    at_ = end + 2;
                }
            } else {
                return true;
            }
        }
        return false;
    }

    // Needs `at_` on a character that starts neither space nor a comment, which a true result from
    // skip_space_and_comments ensures. A digit cannot start a name: `a1` is one name, but `1a` is
    // read as a number with the unknown unit `a`.
    Token next() {
        const std::size_t start = at_;
        const char c = text_[at_];
        if (is_name_start(c)) {
            while (at_ < text_.size() && is_name_char(text_[at_])) {
                ++at_;
            }
            return {TokenKind::Name, std::string(text_.substr(start, at_ - start)), "", start};
        }
        if (is_digit(c)) {
            return number(start);
        }
        if (c == '"') {
            return string(start);
        }
        if (c == '#') {
            ++at_;
            while (at_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[at_]))) {
                ++at_;
            }
            // The `#` is dropped, so `#ff8000` gives `ff8000`. A wrong count, as in `#fff`, is
            // reported but still yields a Colour token.
            std::string digits(text_.substr(start + 1, at_ - start - 1));
            if (digits.size() != 6 && digits.size() != 8) {
                diagnostics_.error({&file_, start},
                                   "a colour is `#rrggbb` or `#rrggbbaa` in hexadecimal digits");
            }
            return {TokenKind::Colour, std::move(digits), "", start};
        }
        for (std::string_view punctuation : PUNCTUATION) {
            // Near the end of the text substr returns a shorter view, which simply does not match,
            // so no bounds check is needed.
            if (text_.substr(at_, punctuation.size()) == punctuation) {
                at_ += punctuation.size();
                return {TokenKind::Punctuation, std::string(punctuation), "", start};
            }
        }
        diagnostics_.error({&file_, start}, std::string("unexpected character `") + c + "`");
        // Steps past the character before scanning on; otherwise the recursion would meet it again
        // without end.
        ++at_;
        return next_or_end();
    }

    Token next_or_end() {
        if (skip_space_and_comments()) {
            return next();
        }
        return {TokenKind::End, "", "", text_.size()};
    }

    Token number(std::size_t start) {
        while (at_ < text_.size() && is_digit(text_[at_])) {
            ++at_;
        }
        // A dot belongs to the number only when a digit follows: `1.5` is one token, while `1.x`
        // gives `1`, `.` and `x`.
        if (at_ + 1 < text_.size() && text_[at_] == '.' && is_digit(text_[at_ + 1])) {
            ++at_;
            while (at_ < text_.size() && is_digit(text_[at_])) {
                ++at_;
            }
        }
        std::string digits(text_.substr(start, at_ - start));
        const std::size_t unit_start = at_;
        if (at_ < text_.size() && text_[at_] == '%') {
            ++at_;
        } else {
            // Takes the whole run of name characters, so `12pt` is one number with a bad unit, not
            // a number and a name.
            while (at_ < text_.size() && is_name_char(text_[at_])) {
                ++at_;
            }
        }
        std::string unit(text_.substr(unit_start, at_ - unit_start));
        if (!unit.empty() && unit != "px" && unit != "%" && unit != "ms" && unit != "s") {
            diagnostics_.error({&file_, unit_start},
                               "unknown unit `" + unit + "`; a number takes px, %, ms or s");
        }
        return {TokenKind::Number, std::move(digits), std::move(unit), start};
    }

    // The token's text has its quotes removed and its escapes resolved. An unescaped line break
    // ends the scan, so a missing quote does not swallow the lines after it.
    Token string(std::size_t start) {
        ++at_;
        std::string value;
        while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\n') {
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
                const char escaped = text_[at_ + 1];
                if (escaped == 'n') {
                    value += '\n';
                } else if (escaped == '"' || escaped == '\\') {
                    value += escaped;
                } else {
                    diagnostics_.error({&file_, at_}, "unknown escape; a string knows \\n, "
                                                      "\\\" and \\\\");
                }
                // Both characters are consumed together, so an escaped quote does not end the
                // string. An unknown escape adds nothing to the value.
                at_ += 2;
            } else {
                value += text_[at_++];
            }
        }
        if (at_ >= text_.size() || text_[at_] != '"') {
            diagnostics_.error({&file_, start}, "string without its closing `\"`");
        } else {
            ++at_;
        }
        return {TokenKind::String, std::move(value), "", start};
    }

    const SourceFile& file_;
    std::string_view text_;
    Diagnostics& diagnostics_;
    std::size_t at_ = 0;
};

} // namespace

std::vector<Token> tokenize(const SourceFile& file, Diagnostics& diagnostics) {
    return Lexer(file, diagnostics).run();
}

} // namespace korva::ui
