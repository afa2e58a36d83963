// SharedString: UTF-8 text in a SharedVector<u8>, shared by copying like the vector and copied
// on write. The vector is either empty (the empty string, normally SHARED_NULL) or holds the
// text's bytes followed by exactly one zero byte, so c_str() needs no copy.
//
// Texts handed in are taken to be valid UTF-8, as texts of the generated code and the assets
// are; characters pushed one by one are encoded here.
#pragma once

#include "core/base/shared_vector.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace korva {

class SharedString {
public:
    constexpr SharedString() noexcept = default;
    // A block of exactly the text's length plus the terminator; "" gives a one-byte block.
    explicit SharedString(std::string_view text);
    explicit SharedString(const char* text)
        : SharedString(std::string_view(text)) {}

    // Text bytes, without the terminator.
    std::size_t len() const noexcept { return bytes_.is_empty() ? 0 : bytes_.len() - 1; }
    bool is_empty() const noexcept { return len() == 0; }
    std::string_view as_str() const noexcept {
        const std::span<const std::uint8_t> bytes = bytes_.as_slice();
        if (bytes.empty()) {
            return {};
        }
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1};
    }
    operator std::string_view() const noexcept { return as_str(); }
    const char* c_str() const noexcept { return bytes_.is_empty() ? "" : as_str().data(); }
    std::string to_std_string() const { return std::string(as_str()); }
    // The bytes with the terminator.
    const SharedVector<std::uint8_t>& bytes() const noexcept { return bytes_; }

    void push_str(std::string_view text);
    // Appends the UTF-8 encoding of c; a value that is no Unicode scalar (a surrogate or
    // beyond U+10FFFF) appends U+FFFD, so the text stays valid UTF-8.
    void push(char32_t c);
    void push_repeated(char32_t c, std::size_t count);

    SharedString& operator+=(std::string_view text) {
        push_str(text);
        return *this;
    }
    // Appends to the left operand in place: `std::move(a) + "x"` reuses a's block.
    friend SharedString operator+(SharedString left, std::string_view right) {
        left.push_str(right);
        return left;
    }

    // Texts compare by their bytes, so the empty block and the one-byte block are equal.
    friend bool operator==(const SharedString& a, const SharedString& b) noexcept {
        return a.as_str() == b.as_str();
    }
    friend bool operator==(const SharedString& a, std::string_view b) noexcept {
        return a.as_str() == b;
    }

    // Puts the encoding of c in place of the first ".".
    void replace_characters(char32_t c);

    // Appends each piece: texts, characters, integers, bools, and floats in the shortest
    // positional form of shared_string_from_number (always with a "."). Writing never fails.
    template <typename... Pieces>
    SharedString& write(const Pieces&... pieces) {
        (write_piece(pieces), ...);
        return *this;
    }

private:
    template <typename Piece>
    void write_piece(const Piece& piece) {
        if constexpr (std::same_as<Piece, bool>) {
            push_str(piece ? "true" : "false");
        } else if constexpr (std::same_as<Piece, char>) {
            push_str(std::string_view(&piece, 1));
        } else if constexpr (std::same_as<Piece, char32_t>) {
            push(piece);
        } else if constexpr (std::is_floating_point_v<Piece>) {
            write_number(static_cast<double>(piece));
        } else if constexpr (std::is_integral_v<Piece> && std::is_signed_v<Piece>) {
            write_signed(static_cast<std::int64_t>(piece));
        } else if constexpr (std::is_integral_v<Piece>) {
            write_unsigned(static_cast<std::uint64_t>(piece));
        } else {
            static_assert(std::is_convertible_v<const Piece&, std::string_view>,
                          "SharedString::write takes texts, characters and numbers");
            push_str(std::string_view(piece));
        }
    }
    void write_signed(std::int64_t value);
    void write_unsigned(std::uint64_t value);
    void write_number(double value);

    SharedVector<std::uint8_t> bytes_;
};

// Starts from the empty string and writes the pieces.
template <typename... Pieces>
SharedString format(const Pieces&... pieces) {
    SharedString text;
    text.write(pieces...);
    return text;
}

// The text of a number as the UI shows it: below 2^24 in magnitude, where every integer is
// exact in a 32-bit float, the shortest text of the value as a 32-bit float (so 0.1 + 0.2
// shows "0.3"); beyond, the shortest text of the 64-bit value. Positional, never with an
// exponent; the context's decimal separator replaces the point.
SharedString shared_string_from_number(double value);

// The decimal separator of the runtime context, "." while no context exists.
char32_t context_decimal_separator();

} // namespace korva
