// BorderRadius<T, Unit>: the four corner radii of a rounded rectangle, in the order top-left,
// top-right, bottom-right, bottom-left.
#pragma once

#include "core/base/numeric_cast.h"
#include "core/geometry/length.h"
#include "core/geometry/scale_factor.h"

#include <optional>

namespace korva {

// The braced returns below fill the corners by position, so reordering the fields would silently
// swap radii.
template <GeometryNumber T, typename Unit>
struct BorderRadius {
    T top_left = 0;
    T top_right = 0;
    T bottom_right = 0;
    T bottom_left = 0;

    static constexpr BorderRadius from_length(Length<T, Unit> r) {
        return {r.get(), r.get(), r.get(), r.get()};
    }

    // The common radius when all four corners are equal.
    constexpr std::optional<T> as_uniform() const {
        // Three comparisons against one corner are enough, since equality carries over to the
        // rest. A not-a-number corner equals nothing, so it gives no common radius.
        if (top_left == top_right && top_left == bottom_right && top_left == bottom_left) {
            return top_left;
        }
        return std::nullopt;
    }
    // An empty optional never equals a value, so radii 0, 0, 0, 5 are not zero.
    constexpr bool is_zero() const { return as_uniform() == T(0); }

    template <GeometryNumber To>
    constexpr BorderRadius<To, Unit> cast() const {
        return {saturating_cast<To>(top_left), saturating_cast<To>(top_right),
                saturating_cast<To>(bottom_right), saturating_cast<To>(bottom_left)};
    }
    template <GeometryNumber To>
    constexpr std::optional<BorderRadius<To, Unit>> try_cast() const {
        auto tl = try_numeric_cast<To>(top_left);
        auto tr = try_numeric_cast<To>(top_right);
        auto br = try_numeric_cast<To>(bottom_right);
        auto bl = try_numeric_cast<To>(bottom_left);
        // One corner that does not convert discards the whole result; a partly converted set is
        // never returned.
        if (!tl || !tr || !br || !bl) {
            return std::nullopt;
        }
        return BorderRadius<To, Unit>{*tl, *tr, *br, *bl};
    }

    template <typename Dst>
    friend constexpr BorderRadius<T, Dst> operator*(const BorderRadius& r, Scale<T, Unit, Dst> s) {
        // One factor serves all corners, which keeps them circular: radius 10 at scale 1.5 becomes
        // 15, now in Dst.
        const T f = s.get();
        return {r.top_left * f, r.top_right * f, r.bottom_right * f, r.bottom_left * f};
    }
    template <typename Src>
    friend constexpr BorderRadius<T, Src> operator/(const BorderRadius& r, Scale<T, Src, Unit> s) {
        // Takes the same scale as the multiplication and goes back through it: 15 at scale 1.5
        // becomes 10 in Src.
        const T f = s.get();
        return {r.top_left / f, r.top_right / f, r.bottom_right / f, r.bottom_left / f};
    }

    friend constexpr bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

} // namespace korva
