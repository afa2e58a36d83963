// Vector2D<T, Unit>: a displacement in one unit. Points move by vectors, and the difference of
// two points is a vector.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/length.h"
#include "core/geometry/scale_factor.h"
#include "core/geometry/trigonometry.h"

#include <cmath>
#include <optional>

namespace korva {

template <GeometryNumber T, typename Unit>
struct Vector2D {
    T x = 0;
    T y = 0;

    static constexpr Vector2D zero() { return {}; }
    static constexpr Vector2D from_lengths(Length<T, Unit> x, Length<T, Unit> y) {
        return {x.get(), y.get()};
    }

    constexpr Length<T, Unit> x_length() const { return Length<T, Unit>(x); }
    constexpr Length<T, Unit> y_length() const { return Length<T, Unit>(y); }

    // The Euclidean length; a square root, which is exact to the last bit on every target.
    T length() const { return std::sqrt(x * x + y * y); }

    // The angle from the positive x axis towards the positive y axis, in radians, in (-π, π].
    // Our own arc tangent, the same on the host and the target.
    T angle_from_x_axis() const { return atan2_f32(y, x); }

    template <GeometryNumber To>
    constexpr Vector2D<To, Unit> cast() const {
        return {saturating_cast<To>(x), saturating_cast<To>(y)};
    }
    template <GeometryNumber To>
    constexpr std::optional<Vector2D<To, Unit>> try_cast() const {
        auto cx = try_numeric_cast<To>(x);
        auto cy = try_numeric_cast<To>(y);
        if (!cx || !cy) {
            return std::nullopt;
        }
        return Vector2D<To, Unit>{*cx, *cy};
    }

    constexpr Vector2D& operator+=(Vector2D v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr Vector2D& operator-=(Vector2D v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    friend constexpr Vector2D operator+(Vector2D a, Vector2D b) {
        return {T(a.x + b.x), T(a.y + b.y)};
    }
    friend constexpr Vector2D operator-(Vector2D a, Vector2D b) {
        return {T(a.x - b.x), T(a.y - b.y)};
    }
    friend constexpr Vector2D operator-(Vector2D a) { return {T(-a.x), T(-a.y)}; }
    friend constexpr Vector2D operator*(Vector2D a, T f) { return {T(a.x * f), T(a.y * f)}; }
    friend constexpr Vector2D operator/(Vector2D a, T d) { return {T(a.x / d), T(a.y / d)}; }

    template <typename Dst>
    friend constexpr Vector2D<T, Dst> operator*(Vector2D a, Scale<T, Unit, Dst> s) {
        return {a.x * s.get(), a.y * s.get()};
    }
    template <typename Src>
    friend constexpr Vector2D<T, Src> operator/(Vector2D a, Scale<T, Src, Unit> s) {
        return {a.x / s.get(), a.y / s.get()};
    }

    friend constexpr bool operator==(Vector2D, Vector2D) = default;
};

} // namespace korva
