// Transform2D<T, Unit>: a 2 × 3 affine matrix that maps points of one unit to points of the
// same unit. Points are row vectors: (x, y) maps to
//   (x·m11 + y·m21 + m31, x·m12 + y·m22 + m32).
// a.then(b) maps a point first by a and then by b.
#pragma once

#include "core/geometry/point2d.h"
#include "core/geometry/rect.h"
#include "core/geometry/trigonometry.h"
#include "core/geometry/vector2d.h"

#include <cmath>
#include <concepts>
#include <optional>

namespace korva {

template <std::floating_point T, typename Unit>
struct Transform2D {
    T m11 = 1;
    T m12 = 0;
    T m21 = 0;
    T m22 = 1;
    T m31 = 0;
    T m32 = 0;

    static constexpr Transform2D identity() { return {}; }
    static constexpr Transform2D translation(T x, T y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Transform2D translation(Vector2D<T, Unit> v) { return translation(v.x, v.y); }
    static constexpr Transform2D scale(T sx, T sy) { return {sx, 0, 0, sy, 0, 0}; }
    // A positive angle (radians) turns the +x axis towards +y. Built from our own sin and cos,
    // so that the host and the target turn alike, bit for bit.
    static Transform2D rotation(T radians) {
        const T c = cos_f32(radians);
        const T s = sin_f32(radians);
        return {c, s, -s, c, 0, 0};
    }

    constexpr Transform2D then(const Transform2D& b) const {
        return {
            m11 * b.m11 + m12 * b.m21,         m11 * b.m12 + m12 * b.m22,
            m21 * b.m11 + m22 * b.m21,         m21 * b.m12 + m22 * b.m22,
            m31 * b.m11 + m32 * b.m21 + b.m31, m31 * b.m12 + m32 * b.m22 + b.m32,
        };
    }
    constexpr Transform2D then_translate(Vector2D<T, Unit> v) const { return then(translation(v)); }
    constexpr Transform2D pre_translate(Vector2D<T, Unit> v) const {
        return translation(v).then(*this);
    }
    constexpr Transform2D then_scale(T sx, T sy) const { return then(scale(sx, sy)); }
    Transform2D then_rotate(T radians) const { return then(rotation(radians)); }

    constexpr T determinant() const { return m11 * m22 - m12 * m21; }
    constexpr bool is_identity() const { return *this == identity(); }

    // None when the matrix is singular.
    constexpr std::optional<Transform2D> inverse() const {
        const T det = determinant();
        if (det == 0) {
            return std::nullopt;
        }
        const T inv = T(1) / det;
        return Transform2D{
            inv * m22,
            inv * -m12,
            inv * -m21,
            inv * m11,
            inv * (m21 * m32 - m22 * m31),
            inv * (m31 * m12 - m11 * m32),
        };
    }

    constexpr Point2D<T, Unit> transform_point(Point2D<T, Unit> p) const {
        return {p.x * m11 + p.y * m21 + m31, p.x * m12 + p.y * m22 + m32};
    }
    constexpr Vector2D<T, Unit> transform_vector(Vector2D<T, Unit> v) const {
        return {v.x * m11 + v.y * m21, v.x * m12 + v.y * m22};
    }
    // The bounding rectangle of the rectangle's four transformed corners.
    constexpr Rect<T, Unit> outer_transformed_rect(const Rect<T, Unit>& r) const {
        const Point2D<T, Unit> corners[4] = {
            transform_point(r.min()),
            transform_point({r.max_x(), r.min_y()}),
            transform_point({r.min_x(), r.max_y()}),
            transform_point(r.max()),
        };
        return Rect<T, Unit>::from_points(corners);
    }

    friend constexpr bool operator==(const Transform2D&, const Transform2D&) = default;
};

} // namespace korva
