// Arithmetic on the i16 pixel lengths of text layout. Sums and products saturate at the i16
// range, so a very long text measures as the widest possible line instead of wrapping around;
// divisions are checked, and one that cannot be carried out is a fatal error.
#pragma once

#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"

#include <cstdint>
#include <limits>

namespace korva {

constexpr std::int16_t saturating_add(std::int16_t a, std::int16_t b) {
    return saturating_cast<std::int16_t>(std::int32_t{a} + std::int32_t{b});
}

constexpr std::int16_t saturating_sub(std::int16_t a, std::int16_t b) {
    return saturating_cast<std::int16_t>(std::int32_t{a} - std::int32_t{b});
}

constexpr std::int16_t saturating_mul(std::int16_t a, std::int16_t b) {
    return saturating_cast<std::int16_t>(std::int32_t{a} * std::int32_t{b});
}

// Truncates towards zero. Dividing by zero, or the smallest value by -1, is fatal.
constexpr std::int16_t checked_div(std::int16_t dividend, std::int16_t divisor) {
    if (divisor == 0 || (dividend == std::numeric_limits<std::int16_t>::min() && divisor == -1))
        [[unlikely]] {
        fatal("called `Option::unwrap()` on a `None` value");
    }
    return static_cast<std::int16_t>(dividend / divisor);
}

} // namespace korva
