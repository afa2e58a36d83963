// Rect<T, Unit>: an axis-aligned rectangle given by its origin and size, the form of item
// geometry. It is empty when its width or height is not greater than 0. Region arithmetic goes
// through the box form (Box2D), so both forms give the same results.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/box2d.h"
#include "core/geometry/length.h"
#include "core/geometry/point2d.h"
#include "core/geometry/scale_factor.h"
#include "core/geometry/size2d.h"
#include "core/geometry/vector2d.h"

#include <concepts>
#include <optional>
#include <span>

namespace korva {

template <GeometryNumber T, typename Unit>
struct Rect {
    Point2D<T, Unit> origin;
    Size2D<T, Unit> size;

    static constexpr Rect from_size(Size2D<T, Unit> size) { return {{}, size}; }
    static constexpr Rect from_box(const Box2D<T, Unit>& box) { return {box.min, box.size()}; }
    // The bounding rectangle of the points, for example of four transformed corners.
    static constexpr Rect from_points(std::span<const Point2D<T, Unit>> points) {
        return from_box(Box2D<T, Unit>::from_points(points));
    }

    constexpr T min_x() const { return origin.x; }
    constexpr T min_y() const { return origin.y; }
    constexpr T max_x() const { return T(origin.x + size.width); }
    constexpr T max_y() const { return T(origin.y + size.height); }
    constexpr T width() const { return size.width; }
    constexpr T height() const { return size.height; }
    constexpr Point2D<T, Unit> min() const { return origin; }
    constexpr Point2D<T, Unit> max() const { return {max_x(), max_y()}; }
    constexpr Point2D<T, Unit> center() const {
        return {T(origin.x + size.width / 2), T(origin.y + size.height / 2)};
    }
    constexpr Box2D<T, Unit> to_box() const { return {min(), max()}; }

    constexpr Length<T, Unit> width_length() const { return size.width_length(); }
    constexpr Length<T, Unit> height_length() const { return size.height_length(); }
    constexpr Size2D<T, Unit> size_length() const { return size; }

    constexpr bool is_empty() const { return size.is_empty(); }

    constexpr bool intersects(const Rect& o) const { return to_box().intersects(o.to_box()); }
    // None when the rectangles do not overlap (rectangles that only touch do not).
    constexpr std::optional<Rect> intersection(const Rect& o) const {
        if (auto common = to_box().intersection(o.to_box())) {
            return from_box(*common);
        }
        return std::nullopt;
    }
    // The smallest rectangle covering both; an empty rectangle adds nothing.
    constexpr Rect union_with(const Rect& o) const {
        if (o.is_empty()) {
            return *this;
        }
        if (is_empty()) {
            return o;
        }
        return from_box(to_box().union_with(o.to_box()));
    }

    // The left and top edges are inside, the right and bottom edges outside.
    constexpr bool contains(Point2D<T, Unit> p) const { return to_box().contains(p); }
    // An empty rectangle is inside every rectangle.
    constexpr bool contains_rect(const Rect& o) const {
        return o.is_empty() || to_box().contains_box(o.to_box());
    }

    constexpr Rect translate(Vector2D<T, Unit> v) const { return {origin + v, size}; }
    // Moves every edge outwards by dx horizontally and dy vertically (inwards when negative).
    constexpr Rect inflate(T dx, T dy) const {
        return {{T(origin.x - dx), T(origin.y - dy)},
                {T(size.width + dx + dx), T(size.height + dy + dy)}};
    }
    constexpr Rect deflate(T dx, T dy) const { return inflate(T(-dx), T(-dy)); }

    // Each corner to the nearest integer.
    Rect round() const requires std::floating_point<T> { return from_box(to_box().round()); }
    // The smallest integer rectangle that covers this one.
    Rect round_out() const requires std::floating_point<T> {
        return from_box(to_box().round_out());
    }
    // The largest integer rectangle inside this one.
    Rect round_in() const requires std::floating_point<T> { return from_box(to_box().round_in()); }

    // Origin and size are converted separately, each truncated.
    template <GeometryNumber To>
    constexpr Rect<To, Unit> cast() const {
        return {origin.template cast<To>(), size.template cast<To>()};
    }
    template <GeometryNumber To>
    constexpr std::optional<Rect<To, Unit>> try_cast() const {
        auto o = origin.template try_cast<To>();
        auto s = size.template try_cast<To>();
        if (!o || !s) {
            return std::nullopt;
        }
        return Rect<To, Unit>{*o, *s};
    }

    template <typename Dst>
    friend constexpr Rect<T, Dst> operator*(const Rect& r, Scale<T, Unit, Dst> s) {
        return {r.origin * s, r.size * s};
    }
    template <typename Src>
    friend constexpr Rect<T, Src> operator/(const Rect& r, Scale<T, Src, Unit> s) {
        return {r.origin / s, r.size / s};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace korva
