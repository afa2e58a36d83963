// The integer square root the rounded-rectangle edges are computed with: exact, without
// floating point, once per line and corner.
#pragma once

#include <cstdint>

namespace korva {

// The largest r with r × r ≤ value; negative values count as 0.
constexpr std::uint32_t isqrt(std::int64_t value) {
    if (value <= 0) {
        return 0;
    }
    auto remainder = static_cast<std::uint64_t>(value);
    std::uint64_t root = 0;
    std::uint64_t bit = std::uint64_t{1} << 62;
    while (bit > remainder) {
        bit >>= 2;
    }
    // Digit by digit in base 4: each step decides one bit of the root.
    while (bit != 0) {
        if (remainder >= root + bit) {
            remainder -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<std::uint32_t>(root);
}

} // namespace korva
