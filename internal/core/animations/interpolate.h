// How an animation moves a value between two end points. An animated type needs only its
// Interpolation: `interpolate(from, to, t)` gives the value at progress t (0 at from, 1 at to,
// and beyond both for curves that overshoot). A type whose values lie on one axis also has
// `span(from, to)`, the signed distance between them, which turns a speed in units per second
// into progress per second and back; springs and velocities need it.
//
// Lengths, 32-bit floats with or without a unit, are the animated values of this system.
#pragma once

#include "core/geometry/length.h"

#include <concepts>

namespace korva {

template <typename T>
struct Interpolation;

template <>
struct Interpolation<float> {
    static float interpolate(float from, float to, float t) { return from + t * (to - from); }
    static float span(float from, float to) { return to - from; }
};

template <typename Unit>
struct Interpolation<Length<float, Unit>> {
    using L = Length<float, Unit>;
    static L interpolate(L from, L to, float t) {
        return L(Interpolation<float>::interpolate(from.get(), to.get(), t));
    }
    static float span(L from, L to) { return to.get() - from.get(); }
};

template <typename T>
concept Interpolatable = std::copyable<T> && std::equality_comparable<T> &&
    std::default_initializable<T> && requires(const T& value, float t) {
    { Interpolation<T>::interpolate(value, value, t) } -> std::same_as<T>;
};

template <typename T>
concept InterpolatableOnAnAxis = Interpolatable<T> && requires(const T& value) {
    { Interpolation<T>::span(value, value) } -> std::same_as<float>;
};

} // namespace korva
