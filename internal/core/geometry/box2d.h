// Box2D<T, Unit>: an axis-aligned area given by its minimum and maximum corners. The form for
// region arithmetic (dirty regions, clipping): intersection and union are corner-wise.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/point2d.h"
#include "core/geometry/scale_factor.h"
#include "core/geometry/size2d.h"
#include "core/geometry/vector2d.h"

#include <concepts>
#include <optional>
#include <span>

namespace korva {

template <GeometryNumber T, typename Unit>
struct Box2D {
    Point2D<T, Unit> min;
    Point2D<T, Unit> max;

    static constexpr Box2D from_size(Size2D<T, Unit> size) {
        return {{}, {size.width, size.height}};
    }
    // The bounding box of the points; the zero box for none.
    static constexpr Box2D from_points(std::span<const Point2D<T, Unit>> points) {
        if (points.empty()) {
            return {};
        }
        Box2D box{points[0], points[0]};
        for (const auto& p : points.subspan(1)) {
            box.min = box.min.min(p);
            box.max = box.max.max(p);
        }
        return box;
    }

    constexpr T width() const { return T(max.x - min.x); }
    constexpr T height() const { return T(max.y - min.y); }
    constexpr Size2D<T, Unit> size() const { return {width(), height()}; }
    // Integer forms widen before multiplying: a 480 x 272 area does not fit in 16 bits.
    constexpr auto area() const {
        using Area = decltype(T{} * T{});
        return static_cast<Area>(width()) * static_cast<Area>(height());
    }
    // Not-a-number counts as empty.
    constexpr bool is_empty() const { return !(max.x > min.x) || !(max.y > min.y); }

    // The common part, which may be empty.
    constexpr Box2D intersection_unchecked(const Box2D& o) const {
        return {min.max(o.min), max.min(o.max)};
    }
    // Whether the common part has an area: boxes that only touch, and empty boxes, do not
    // intersect anything.
    constexpr bool intersects(const Box2D& o) const {
        return !intersection_unchecked(o).is_empty();
    }
    // None when the boxes do not overlap (boxes that only touch do not).
    constexpr std::optional<Box2D> intersection(const Box2D& o) const {
        Box2D common = intersection_unchecked(o);
        if (common.is_empty()) {
            return std::nullopt;
        }
        return common;
    }
    // The smallest box covering both; an empty box adds nothing.
    constexpr Box2D union_with(const Box2D& o) const {
        if (o.is_empty()) {
            return *this;
        }
        if (is_empty()) {
            return o;
        }
        return {min.min(o.min), max.max(o.max)};
    }

    // Minimum edges are inside, maximum edges outside.
    constexpr bool contains(Point2D<T, Unit> p) const {
        return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y;
    }
    // An empty box is inside every box.
    constexpr bool contains_box(const Box2D& o) const {
        return o.is_empty() ||
               (min.x <= o.min.x && o.max.x <= max.x && min.y <= o.min.y && o.max.y <= max.y);
    }

    constexpr Box2D translate(Vector2D<T, Unit> v) const { return {min + v, max + v}; }
    // Moves every edge outwards by dx horizontally and dy vertically (inwards when negative).
    constexpr Box2D inflate(T dx, T dy) const {
        return {{T(min.x - dx), T(min.y - dy)}, {T(max.x + dx), T(max.y + dy)}};
    }
    constexpr Box2D deflate(T dx, T dy) const { return inflate(T(-dx), T(-dy)); }

    // Each corner to the nearest integer.
    Box2D round() const requires std::floating_point<T> { return {min.round(), max.round()}; }
    // The smallest integer box that covers this one.
    Box2D round_out() const requires std::floating_point<T> { return {min.floor(), max.ceil()}; }
    // The largest integer box inside this one.
    Box2D round_in() const requires std::floating_point<T> { return {min.ceil(), max.floor()}; }

    template <GeometryNumber To>
    constexpr Box2D<To, Unit> cast() const {
        return {min.template cast<To>(), max.template cast<To>()};
    }
    template <GeometryNumber To>
    constexpr std::optional<Box2D<To, Unit>> try_cast() const {
        auto lo = min.template try_cast<To>();
        auto hi = max.template try_cast<To>();
        if (!lo || !hi) {
            return std::nullopt;
        }
        return Box2D<To, Unit>{*lo, *hi};
    }

    template <typename Dst>
    friend constexpr Box2D<T, Dst> operator*(const Box2D& b, Scale<T, Unit, Dst> s) {
        return {b.min * s, b.max * s};
    }
    template <typename Src>
    friend constexpr Box2D<T, Src> operator/(const Box2D& b, Scale<T, Src, Unit> s) {
        return {b.min / s, b.max / s};
    }

    friend constexpr bool operator==(const Box2D&, const Box2D&) = default;
};

} // namespace korva
