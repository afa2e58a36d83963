// Conversions between the number types of geometry (f32, i16, i32, u32): a truncating,
// saturating conversion and one that fails when the value does not fit.
//
// A float outside an integer's range has no defined conversion in C++, and the host and the
// Cortex-M7 would disagree on it (x86-64 gives the "integer indefinite" value, the M7 saturates).
// Both conversions here are defined for every input, so that the two builds give the same bits.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace korva {

template <typename T>
concept GeometryNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

namespace detail {

// A float converts to To when it lies strictly between min - 1 and max + 1: truncation towards
// zero then lands inside the range. The bounds are exact in double for integers up to 32 bits.
template <std::integral To, std::floating_point From>
constexpr bool float_fits(From value) {
    static_assert(sizeof(To) <= 4, "float to 64-bit integer bounds are not exact in double");
    const double wide = static_cast<double>(value);
    return wide > static_cast<double>(std::numeric_limits<To>::min()) - 1.0 &&
           wide < static_cast<double>(std::numeric_limits<To>::max()) + 1.0;
}

} // namespace detail

// Truncates towards zero; values beyond the target's range become its minimum or maximum, and
// not-a-number becomes 0.
template <GeometryNumber To, GeometryNumber From>
constexpr To saturating_cast(From value) {
    if constexpr (std::is_floating_point_v<To>) {
        return static_cast<To>(value);
    } else if constexpr (std::is_floating_point_v<From>) {
        if (value != value) {
            return 0;
        }
        if (detail::float_fits<To>(value)) {
            return static_cast<To>(value);
        }
        return value < 0 ? std::numeric_limits<To>::min() : std::numeric_limits<To>::max();
    } else {
        if (std::cmp_less(value, std::numeric_limits<To>::min())) {
            return std::numeric_limits<To>::min();
        }
        if (std::cmp_greater(value, std::numeric_limits<To>::max())) {
            return std::numeric_limits<To>::max();
        }
        return static_cast<To>(value);
    }
}

// Truncates towards zero; none when the value (or not-a-number) does not fit the target type.
template <GeometryNumber To, GeometryNumber From>
constexpr std::optional<To> try_numeric_cast(From value) {
    if constexpr (std::is_floating_point_v<To>) {
        return static_cast<To>(value);
    } else if constexpr (std::is_floating_point_v<From>) {
        if (!detail::float_fits<To>(value)) {
            return std::nullopt;
        }
        return static_cast<To>(value);
    } else {
        if (!std::in_range<To>(value)) {
            return std::nullopt;
        }
        return static_cast<To>(value);
    }
}

} // namespace korva
