// Size2D<T, Unit>: an extent in one unit. In logical pixels it is also the public size of a
// window.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/length.h"
#include "core/geometry/scale_factor.h"
#include "core/geometry/vector2d.h"

#include <cmath>
#include <concepts>
#include <optional>

namespace korva {

// An extent that is a plain aggregate with no checks on construction, so negative and not-a-number
// extents can be held and is_empty is the test for them. T and Unit are both part of the type, and
// only the scale operators below change the unit.
template <GeometryNumber T, typename Unit>
struct Size2D {
    T width = 0;
    T height = 0;

    static constexpr Size2D zero() { return {}; }
    static constexpr Size2D from_lengths(Length<T, Unit> width, Length<T, Unit> height) {
        return {width.get(), height.get()};
    }

    constexpr Length<T, Unit> width_length() const { return Length<T, Unit>(width); }
    constexpr Length<T, Unit> height_length() const { return Length<T, Unit>(height); }
    constexpr Vector2D<T, Unit> to_vector() const { return {width, height}; }

    // Integer forms widen before multiplying: a 480 x 272 area does not fit in 16 bits.
    constexpr auto area() const {
        using Area = decltype(T{} * T{});
        // Area is the type the language gives to T times T, so 16-bit extents multiply as int and
        // 480 x 272 gives 130560. Types as wide as int or wider keep their own type and range.
        return static_cast<Area>(width) * static_cast<Area>(height);
    }
    // Not-a-number counts as empty.
    constexpr bool is_empty() const { return !(width > 0) || !(height > 0); }

    // Halves go away from zero, so 2.5 becomes 3; the result is still a floating-point size.
    Size2D round() const requires std::floating_point<T> {
        return {std::round(width), std::round(height)};
    }
    Size2D floor() const requires std::floating_point<T> {
        return {std::floor(width), std::floor(height)};
    }
    Size2D ceil() const requires std::floating_point<T> {
        return {std::ceil(width), std::ceil(height)};
    }

    // Always gives a size: each extent is truncated towards zero and clamped to the range of To,
    // so -3.7 becomes 0 in an unsigned type.
    template <GeometryNumber To>
    constexpr Size2D<To, Unit> cast() const {
        return {saturating_cast<To>(width), saturating_cast<To>(height)};
    }
    // All or nothing: one extent that does not convert makes the whole result empty.
    template <GeometryNumber To>
    constexpr std::optional<Size2D<To, Unit>> try_cast() const {
        auto w = try_numeric_cast<To>(width);
        auto h = try_numeric_cast<To>(height);
        if (!w || !h) {
            return std::nullopt;
        }
        return Size2D<To, Unit>{*w, *h};
    }

    // Narrow integers are added as int, and T() brings the sum back, because the braces reject a
    // narrowing conversion.
    friend constexpr Size2D operator+(Size2D a, Size2D b) {
        return {T(a.width + b.width), T(a.height + b.height)};
    }
    // With an unsigned T, b must not exceed a: 2 - 5 in 32 bits wraps to 4294967293, which
    // is_empty does not count as empty.
    friend constexpr Size2D operator-(Size2D a, Size2D b) {
        return {T(a.width - b.width), T(a.height - b.height)};
    }
    friend constexpr Size2D operator*(Size2D a, T f) { return {T(a.width * f), T(a.height * f)}; }
    // Integer division drops the fraction (7 / 2 gives 3), and an integer d must not be 0.
    friend constexpr Size2D operator/(Size2D a, T d) { return {T(a.width / d), T(a.height / d)}; }

    template <typename Dst>
    friend constexpr Size2D<T, Dst> operator*(Size2D a, Scale<T, Unit, Dst> s) {
        return {a.width * s.get(), a.height * s.get()};
    }
    // Takes the same scale that made the value, not its inverse: 150 physical at 1.5 gives 100
    // logical.
    template <typename Src>
    friend constexpr Size2D<T, Src> operator/(Size2D a, Scale<T, Src, Unit> s) {
        return {a.width / s.get(), a.height / s.get()};
    }

    friend constexpr bool operator==(Size2D, Size2D) = default;
};

} // namespace korva
