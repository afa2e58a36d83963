// FixedText: a text buffer on the stack for messages that must be built without allocating,
// such as fatal-error reports (allocation failure is itself fatal) and debug log lines.
// Text beyond the capacity is cut off; the buffer always holds a terminated string.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korva {

template <std::size_t Capacity>
class FixedText {
    static_assert(Capacity > 1);

public:
    FixedText() { buffer_[0] = '\0'; }

    FixedText& append(std::string_view text) {
        for (char c : text) {
            if (length_ + 1 == Capacity) {
                break;
            }
            buffer_[length_++] = c;
        }
        buffer_[length_] = '\0';
        return *this;
    }
    FixedText& append(const char* text) { return append(std::string_view(text)); }

    template <std::integral Int>
    FixedText& append(Int value) {
        if constexpr (std::same_as<Int, bool>) {
            return append(value ? "true" : "false");
        } else if constexpr (std::same_as<Int, char>) {
            return append(std::string_view(&value, 1));
        } else if constexpr (std::is_signed_v<Int>) {
            if (value < 0) {
                append("-");
                // Negate in unsigned arithmetic so that the most negative value survives.
                return append_decimal(0 - static_cast<std::uint64_t>(value));
            }
            return append_decimal(static_cast<std::uint64_t>(value));
        } else {
            return append_decimal(static_cast<std::uint64_t>(value));
        }
    }

    // Appends each argument in turn.
    template <typename... Args>
    FixedText& write(const Args&... args) {
        (append(args), ...);
        return *this;
    }

    const char* c_str() const { return buffer_; }
    std::string_view view() const { return {buffer_, length_}; }
    std::size_t size() const { return length_; }

private:
    FixedText& append_decimal(std::uint64_t value) {
        char digits[20];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        char reversed[20];
        for (std::size_t i = 0; i < count; ++i) {
            reversed[i] = digits[count - 1 - i];
        }
        return append(std::string_view(reversed, count));
    }

    char buffer_[Capacity];
    std::size_t length_ = 0;
};

} // namespace korva
