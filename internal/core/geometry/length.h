// Length<T, Unit>: a distance along one axis, tagged with its unit. Lengths of one unit add,
// subtract and compare; a length of another unit is another type.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/scale_factor.h"

#include <compare>
#include <optional>

namespace korva {

template <GeometryNumber T, typename Unit>
struct Length {
    T value = 0;

    constexpr Length() = default;
    constexpr explicit Length(T v)
        : value(v) {}

    constexpr T get() const { return value; }

    template <GeometryNumber To>
    constexpr Length<To, Unit> cast() const {
        return Length<To, Unit>(saturating_cast<To>(value));
    }
    template <GeometryNumber To>
    constexpr std::optional<Length<To, Unit>> try_cast() const {
        if (auto v = try_numeric_cast<To>(value)) {
            return Length<To, Unit>(*v);
        }
        return std::nullopt;
    }

    constexpr Length& operator+=(Length other) {
        value += other.value;
        return *this;
    }
    constexpr Length& operator-=(Length other) {
        value -= other.value;
        return *this;
    }

    friend constexpr Length operator+(Length a, Length b) { return Length(a.value + b.value); }
    friend constexpr Length operator-(Length a, Length b) { return Length(a.value - b.value); }
    friend constexpr Length operator-(Length a) { return Length(-a.value); }
    friend constexpr Length operator*(Length a, T factor) { return Length(a.value * factor); }
    friend constexpr Length operator/(Length a, T divisor) { return Length(a.value / divisor); }
    // The ratio of two lengths of one unit has no unit.
    friend constexpr T operator/(Length a, Length b) { return a.value / b.value; }

    template <typename Dst>
    friend constexpr Length<T, Dst> operator*(Length a, Scale<T, Unit, Dst> scale) {
        return Length<T, Dst>(a.value * scale.get());
    }
    template <typename Src>
    friend constexpr Length<T, Src> operator/(Length a, Scale<T, Src, Unit> scale) {
        return Length<T, Src>(a.value / scale.get());
    }

    friend constexpr bool operator==(Length, Length) = default;
    friend constexpr auto operator<=>(Length, Length) = default;
};

} // namespace korva
