// Free-format digit generation with exact integers (Steele and White, as refined by Burger and
// Dybvig). The value v and the halfway points to its neighbours, low and high, are kept as
// ratios of big integers, r / s for v and (r - m_minus) / s, (r + m_plus) / s for the bounds,
// scaled so that the first digit comes out of 10 r / s. Digits are produced until the text
// read so far, rounded at its last digit, would fall inside (low, high): then no shorter text
// reads back as v, and the last digit is the one closer to v. When the significand is even,
// round-half-even reading maps the bounds themselves to v, so they count as inside.
//
// The largest intermediate is about 2^1085 (the smallest doubles scaled by 10^323), so a few
// 1280-bit integers on the stack suffice; no heap, no tables.
#include "core/base/shortest_decimal.h"

#include "core/base/fatal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korva {
namespace {

class BigUint {
public:
    explicit BigUint(std::uint64_t value) {
        while (value != 0) {
            words_[length_++] = static_cast<std::uint32_t>(value);
            value >>= 32;
        }
    }

    void shift_left(unsigned bits) {
        const unsigned word_shift = bits / 32;
        const unsigned bit_shift = bits % 32;
        if (length_ == 0) {
            return;
        }
        KORVA_ASSERT(length_ + word_shift + 1 <= capacity);
        if (bit_shift != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = 0; i < length_; ++i) {
                const std::uint32_t word = words_[i];
                words_[i] = (word << bit_shift) | carry;
                carry = word >> (32 - bit_shift);
            }
            if (carry != 0) {
                words_[length_++] = carry;
            }
        }
        if (word_shift != 0) {
            std::memmove(words_ + word_shift, words_, length_ * sizeof(std::uint32_t));
            std::memset(words_, 0, word_shift * sizeof(std::uint32_t));
            length_ += word_shift;
        }
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < length_; ++i) {
            const std::uint64_t product = std::uint64_t{words_[i]} * factor + carry;
            words_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            KORVA_ASSERT(length_ < capacity);
            words_[length_++] = static_cast<std::uint32_t>(carry);
        }
    }

    void multiply_by_power_of_ten(unsigned exponent) {
        constexpr std::uint32_t powers[] = {1,      10,      100,      1000,     10000,
                                            100000, 1000000, 10000000, 100000000};
        for (; exponent >= 9; exponent -= 9) {
            multiply(1000000000);
        }
        multiply(powers[exponent]);
    }

    // Requires *this >= other.
    void subtract(const BigUint& other) {
        std::uint32_t borrow = 0;
        for (std::size_t i = 0; i < length_; ++i) {
            const std::uint64_t subtrahend =
                std::uint64_t{i < other.length_ ? other.words_[i] : 0u} + borrow;
            borrow = words_[i] < subtrahend ? 1 : 0;
            words_[i] = static_cast<std::uint32_t>(words_[i] - subtrahend);
        }
        trim();
    }

    static BigUint sum(const BigUint& a, const BigUint& b) {
        BigUint result(0);
        const std::size_t length = std::max(a.length_, b.length_);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint64_t total = std::uint64_t{i < a.length_ ? a.words_[i] : 0u} +
                                        (i < b.length_ ? b.words_[i] : 0u) + carry;
            result.words_[i] = static_cast<std::uint32_t>(total);
            carry = total >> 32;
        }
        result.length_ = length;
        if (carry != 0) {
            KORVA_ASSERT(length < capacity);
            result.words_[result.length_++] = static_cast<std::uint32_t>(carry);
        }
        return result;
    }

    static int compare(const BigUint& a, const BigUint& b) {
        if (a.length_ != b.length_) {
            return a.length_ < b.length_ ? -1 : 1;
        }
        for (std::size_t i = a.length_; i-- > 0;) {
            if (a.words_[i] != b.words_[i]) {
                return a.words_[i] < b.words_[i] ? -1 : 1;
            }
        }
        return 0;
    }

private:
    static constexpr std::size_t capacity = 40;

    void trim() {
        while (length_ != 0 && words_[length_ - 1] == 0) {
            --length_;
        }
    }

    std::uint32_t words_[capacity];
    std::size_t length_ = 0; // words in use; the top one is non-zero
};

// A finite, positive value significand × 2^exponent.
struct Decomposed {
    std::uint64_t significand;
    int exponent;
    // At a power of two the gap to the next lower value is half the gap to the next higher.
    bool lower_gap_halved;
};

Decomposed decompose(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t fraction = bits & 0x7f'ffff;
    const int biased = static_cast<int>((bits >> 23) & 0xff);
    if (biased == 0) {
        return {fraction, -149, false};
    }
    return {fraction | 0x80'0000, biased - 150, fraction == 0 && biased > 1};
}

Decomposed decompose(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t fraction = bits & 0xf'ffff'ffff'ffff;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0) {
        return {fraction, -1074, false};
    }
    return {fraction | 0x10'0000'0000'0000, biased - 1075, fraction == 0 && biased > 1};
}

// floor(t × log10(2)), exact for |t| < 2^16: 1292913986 / 2^32 is log10(2) to within 2e-11.
int floor_log10_pow2(int t) {
    return static_cast<int>((std::int64_t{t} * 1292913986) >> 32);
}

struct Digits {
    char text[17];      // at most 17 significant digits for a double
    std::size_t count;  // digits in text
    int point_position; // v = 0.text × 10^point_position
};

Digits shortest_digits(const Decomposed& v) {
    const bool bounds_inside = v.significand % 2 == 0;
    BigUint r(v.significand);
    BigUint s(1);
    BigUint m_minus(1);
    if (v.exponent >= 0) {
        r.shift_left(static_cast<unsigned>(v.exponent) + 1);
        s.shift_left(1);
        m_minus.shift_left(static_cast<unsigned>(v.exponent));
    } else {
        r.shift_left(1);
        s.shift_left(static_cast<unsigned>(1 - v.exponent));
    }
    BigUint m_plus = m_minus;
    if (v.lower_gap_halved) {
        r.shift_left(1);
        s.shift_left(1);
        m_plus.shift_left(1);
    }

    // The estimate 1 + floor(log10(2^t)) with 2^t <= v never exceeds the true position, since
    // high > 2^t; at most one correction step follows.
    const int t = v.exponent + static_cast<int>(std::bit_width(v.significand)) - 1;
    int k = floor_log10_pow2(t) + 1;
    if (k >= 0) {
        s.multiply_by_power_of_ten(static_cast<unsigned>(k));
    } else {
        r.multiply_by_power_of_ten(static_cast<unsigned>(-k));
        m_minus.multiply_by_power_of_ten(static_cast<unsigned>(-k));
        m_plus.multiply_by_power_of_ten(static_cast<unsigned>(-k));
    }
    const auto reaches_high = [&] {
        const int order = BigUint::compare(BigUint::sum(r, m_plus), s);
        return bounds_inside ? order >= 0 : order > 0;
    };
    while (reaches_high()) {
        s.multiply(10);
        ++k;
    }

    Digits digits{{}, 0, k};
    for (;;) {
        r.multiply(10);
        m_minus.multiply(10);
        m_plus.multiply(10);
        int digit = 0;
        while (BigUint::compare(r, s) >= 0) {
            r.subtract(s);
            ++digit;
        }
        const int low_order = BigUint::compare(r, m_minus);
        const bool low = bounds_inside ? low_order <= 0 : low_order < 0;
        const bool high = reaches_high();
        if (low && high) {
            // Both this digit and the next one up read back as v: take the closer one, and
            // the even one at an exact tie.
            r.shift_left(1);
            const int order = BigUint::compare(r, s);
            if (order > 0 || (order == 0 && digit % 2 == 1)) {
                ++digit;
            }
        } else if (high) {
            ++digit;
        }
        // No carry: the previous step left r + m_plus below s, so the digit stays below 10.
        KORVA_ASSERT(digits.count < sizeof digits.text);
        digits.text[digits.count++] = static_cast<char>('0' + digit);
        if (low || high) {
            return digits;
        }
    }
}

class TextWriter {
public:
    explicit TextWriter(ShortestDecimalBuffer& buffer)
        : buffer_(buffer) {}
    void put(char c) { buffer_[length_++] = c; }
    void put(std::string_view text) {
        for (char c : text) {
            put(c);
        }
    }
    void put_zeros(std::size_t count) {
        for (; count != 0; --count) {
            put('0');
        }
    }
    std::string_view view() const { return {buffer_.data(), length_}; }

private:
    ShortestDecimalBuffer& buffer_;
    std::size_t length_ = 0;
};

void write_positional(const Digits& digits, TextWriter& out) {
    const std::string_view text(digits.text, digits.count);
    const int point = digits.point_position;
    if (point <= 0) {
        out.put("0.");
        out.put_zeros(static_cast<std::size_t>(-point));
        out.put(text);
    } else if (static_cast<std::size_t>(point) < text.size()) {
        out.put(text.substr(0, static_cast<std::size_t>(point)));
        out.put('.');
        out.put(text.substr(static_cast<std::size_t>(point)));
    } else {
        out.put(text);
        out.put_zeros(static_cast<std::size_t>(point) - text.size());
    }
}

template <typename Float>
std::string_view write_float(Float value, ShortestDecimalBuffer& buffer) {
    TextWriter out(buffer);
    if (std::isnan(value)) {
        out.put("NaN");
        return out.view();
    }
    if (std::signbit(value)) {
        out.put('-');
        value = -value;
    }
    if (std::isinf(value)) {
        out.put("inf");
    } else if (value == 0) {
        out.put('0');
    } else {
        write_positional(shortest_digits(decompose(value)), out);
    }
    return out.view();
}

} // namespace

std::string_view write_shortest_decimal(float value, ShortestDecimalBuffer& buffer) {
    return write_float(value, buffer);
}

std::string_view write_shortest_decimal(double value, ShortestDecimalBuffer& buffer) {
    return write_float(value, buffer);
}

} // namespace korva
