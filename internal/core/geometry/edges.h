// Edges<T, Unit>: one length per edge of a rectangle, for insets such as a window's safe area.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/length.h"
#include "core/geometry/rect.h"
#include "core/geometry/scale_factor.h"

namespace korva {

// Fields run clockwise from the top, and braced initialisers rely on that order; swapping two
// would exchange insets without a compile error.
template <GeometryNumber T, typename Unit>
struct Edges {
    T top = 0;
    T right = 0;
    T bottom = 0;
    T left = 0;

    constexpr Length<T, Unit> top_length() const { return Length<T, Unit>(top); }
    constexpr Length<T, Unit> right_length() const { return Length<T, Unit>(right); }
    constexpr Length<T, Unit> bottom_length() const { return Length<T, Unit>(bottom); }
    constexpr Length<T, Unit> left_length() const { return Length<T, Unit>(left); }

    // Each edge is tested by itself, so opposite insets do not cancel: left 5 with right -5 is not
    // zero.
    constexpr bool is_zero() const { return top == 0 && right == 0 && bottom == 0 && left == 0; }

    // The part of the rectangle that the insets leave.
    constexpr Rect<T, Unit> inner_rect(const Rect<T, Unit>& r) const {
        // A 480 x 272 rectangle at (0, 0) with top 5, right 20, bottom 15, left 10 becomes 450 x
        // 252 at (10, 5). Nothing is clamped: left 10 and right 20 on a width of 25 leave -5 in a
        // signed type.
        return {{T(r.origin.x + left), T(r.origin.y + top)},
                {T(r.size.width - left - right), T(r.size.height - top - bottom)}};
    }

    template <GeometryNumber To>
    constexpr Edges<To, Unit> cast() const {
        return {saturating_cast<To>(top), saturating_cast<To>(right), saturating_cast<To>(bottom),
                saturating_cast<To>(left)};
    }

    template <typename Dst>
    friend constexpr Edges<T, Dst> operator*(const Edges& e, Scale<T, Unit, Dst> s) {
        // Both axes share the factor, so an inset of 12 at scale 2 becomes 24 whichever edge it
        // belongs to.
        const T f = s.get();
        return {e.top * f, e.right * f, e.bottom * f, e.left * f};
    }
    template <typename Src>
    friend constexpr Edges<T, Src> operator/(const Edges& e, Scale<T, Src, Unit> s) {
        const T f = s.get();
        return {e.top / f, e.right / f, e.bottom / f, e.left / f};
    }

    friend constexpr bool operator==(const Edges&, const Edges&) = default;
};

} // namespace korva
