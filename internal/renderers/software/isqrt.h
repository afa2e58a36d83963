// The integer square root the rounded-rectangle edges are computed with: exact, once per line
// and corner.
#pragma once

#include <cstdint>
#include <type_traits>

namespace korva {

// The largest r with r × r ≤ value; negative values count as 0.
constexpr std::uint32_t isqrt(std::int64_t value) {
    if (value <= 0) {
        return 0;
    }
    // Below 2^32 the floating-point unit's root is exact enough: a double holds the value
    // exactly, and the correctly rounded root of a non-square k² − 1 lies at least 1 / (2k)
    // below k, far more than the 2^-37 a double resolves for k < 2^16, so truncating it gives
    // the floor. One instruction on the Cortex-M7's FPU instead of 32 digit steps.
    if (!std::is_constant_evaluated() && value <= std::int64_t{UINT32_MAX}) {
        const double exact = static_cast<double>(static_cast<std::uint32_t>(value));
        return static_cast<std::uint32_t>(__builtin_sqrt(exact));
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
