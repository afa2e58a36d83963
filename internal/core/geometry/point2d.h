// Point2D<T, Unit>: a position in one unit. A point moves by a vector; two points differ by a
// vector; a point of another unit is another type.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/length.h"
#include "core/geometry/scale_factor.h"
#include "core/geometry/vector2d.h"

#include <cmath>
#include <concepts>
#include <optional>

namespace korva {

// Plain coordinates whose unit exists only in the type, so mixing units fails to compile and costs
// no storage.
template <GeometryNumber T, typename Unit>
struct Point2D {
    T x = 0;
    T y = 0;

    static constexpr Point2D origin() { return {}; }
    static constexpr Point2D from_lengths(Length<T, Unit> x, Length<T, Unit> y) {
        return {x.get(), y.get()};
    }

    constexpr Length<T, Unit> x_length() const { return Length<T, Unit>(x); }
    constexpr Length<T, Unit> y_length() const { return Length<T, Unit>(y); }
    constexpr Vector2D<T, Unit> to_vector() const { return {x, y}; }

    // Halves round away from zero.
    Point2D round() const requires std::floating_point<T> { return {std::round(x), std::round(y)}; }
    // Rounds towards negative infinity, so -1.5 becomes -2. Box2D::round_out relies on this for
    // its minimum corner, and on ceil() for its maximum.
    Point2D floor() const requires std::floating_point<T> { return {std::floor(x), std::floor(y)}; }
    Point2D ceil() const requires std::floating_point<T> { return {std::ceil(x), std::ceil(y)}; }

    // Component-wise; for floats the other operand wins over not-a-number.
    constexpr Point2D min(Point2D other) const {
        // Comparisons with not-a-number are false, and x != x holds only for not-a-number. So x =
        // NaN against 3 fails the first test and takes 3 in the second, while x = 3 against NaN
        // fails both and stays 3.
        return {other.x < x ? other.x : (x != x ? other.x : x),
                other.y < y ? other.y : (y != y ? other.y : y)};
    }
    constexpr Point2D max(Point2D other) const {
        return {other.x > x ? other.x : (x != x ? other.x : x),
                other.y > y ? other.y : (y != y ? other.y : y)};
    }

    template <GeometryNumber To>
    constexpr Point2D<To, Unit> cast() const {
        return {saturating_cast<To>(x), saturating_cast<To>(y)};
    }
    template <GeometryNumber To>
    constexpr std::optional<Point2D<To, Unit>> try_cast() const {
        auto cx = try_numeric_cast<To>(x);
        auto cy = try_numeric_cast<To>(y);
        // Both coordinates must convert, otherwise there is no point at all.
        if (!cx || !cy) {
            return std::nullopt;
        }
        return Point2D<To, Unit>{*cx, *cy};
    }

    constexpr Point2D& operator+=(Vector2D<T, Unit> v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr Point2D& operator-=(Vector2D<T, Unit> v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    friend constexpr Point2D operator+(Point2D p, Vector2D<T, Unit> v) {
        // std::int16_t operands are added as int, and braces refuse to narrow that back, hence the
        // explicit T. The conversion does not saturate: 32767 + 1 becomes -32768 there.
        return {T(p.x + v.x), T(p.y + v.y)};
    }
    friend constexpr Point2D operator-(Point2D p, Vector2D<T, Unit> v) {
        return {T(p.x - v.x), T(p.y - v.y)};
    }
    friend constexpr Vector2D<T, Unit> operator-(Point2D a, Point2D b) {
        // The vector leads from b to a: (5, 7) - (2, 3) is (3, 4), and adding it to b gives a
        // again.
        return {T(a.x - b.x), T(a.y - b.y)};
    }
    friend constexpr Point2D operator*(Point2D p, T f) { return {T(p.x * f), T(p.y * f)}; }
    // Integer forms truncate towards zero, so -7 / 2 is -3, and d must not be zero for them.
    friend constexpr Point2D operator/(Point2D p, T d) { return {T(p.x / d), T(p.y / d)}; }

    template <typename Dst>
    friend constexpr Point2D<T, Dst> operator*(Point2D p, Scale<T, Unit, Dst> s) {
        // Unlike the plain factor above, a scale changes the unit: (10, 20) at scale 2 is (20, 40)
        // in Dst.
        return {p.x * s.get(), p.y * s.get()};
    }
    template <typename Src>
    friend constexpr Point2D<T, Src> operator/(Point2D p, Scale<T, Src, Unit> s) {
        return {p.x / s.get(), p.y / s.get()};
    }

    // Exact comparison without tolerance; a point with a not-a-number coordinate does not even
    // equal itself.
    friend constexpr bool operator==(Point2D, Point2D) = default;
};

} // namespace korva
