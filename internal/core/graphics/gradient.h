// Gradient stops and the three gradient brushes. A gradient keeps its parameters in the first
// entries of its shared stop array, as pseudo-stops whose position carries the parameter and
// whose colour is transparent; the colour stops follow in ascending position:
// - linear: entry 0 the angle in degrees; stops from entry 1;
// - radial: entries 0 and 1 the centre (logical pixels relative to the painted rectangle;
//   not-a-number means the rectangle's centre), entry 2 the radius (negative means half the
//   rectangle's diagonal); stops from entry 3;
// - conic: entry 0 a further parameter that only equality looks at, entries 1 and 2 the
//   centre as for the radial gradient; stops from entry 3.
// An array shorter than its parameter entries is a fatal bounds error when queried or compared.
#pragma once

#include "core/base/shared_vector.h"
#include "core/geometry/lengths.h"
#include "core/geometry/scale_factor.h"
#include "core/graphics/color.h"

#include <cstddef>
#include <span>
#include <utility>

namespace korva {

struct GradientStop {
    Color color;
    float position = 0; // 0 at the start of the gradient, 1 at its end

    friend constexpr bool operator==(const GradientStop&, const GradientStop&) = default;
};

static_assert(sizeof(GradientStop) == 8 && offsetof(GradientStop, position) == 4);

class LinearGradientBrush {
public:
    // An empty array, without even the angle.
    LinearGradientBrush() = default;
    LinearGradientBrush(float angle, std::span<const GradientStop> stops);
    static LinearGradientBrush from_raw(SharedVector<GradientStop> entries);

    float angle() const;
    std::span<const GradientStop> stops() const;
    const SharedVector<GradientStop>& raw() const { return entries_; }

    LinearGradientBrush with_alpha(float alpha) const;

    friend bool operator==(const LinearGradientBrush& a, const LinearGradientBrush& b) {
        return a.entries_ == b.entries_;
    }

private:
    explicit LinearGradientBrush(SharedVector<GradientStop> entries)
        : entries_(std::move(entries)) {}

    SharedVector<GradientStop> entries_;
};

class RadialGradientBrush {
public:
    RadialGradientBrush() = default;
    // center_x and center_y are not-a-number, and radius negative, for the defaults.
    RadialGradientBrush(float center_x, float center_y, float radius,
                        std::span<const GradientStop> stops);
    // Centred, with half the diagonal as radius.
    static RadialGradientBrush circle(std::span<const GradientStop> stops);
    static RadialGradientBrush from_raw(SharedVector<GradientStop> entries);

    // The centre in the painted rectangle's coordinates: the middle of the size on an axis
    // whose stored coordinate is not-a-number, else the stored coordinate times the scale.
    PhysicalPoint center_or_default_scaled(PhysicalSizeF32 size, ScaleFactor scale) const;
    // Half the diagonal of the size when the stored radius is negative, else the stored radius
    // times the scale.
    PhysicalLength radius_or_default_scaled(PhysicalSizeF32 size, ScaleFactor scale) const;
    std::span<const GradientStop> stops() const;
    const SharedVector<GradientStop>& raw() const { return entries_; }

    RadialGradientBrush with_alpha(float alpha) const;

    friend bool operator==(const RadialGradientBrush& a, const RadialGradientBrush& b);

private:
    explicit RadialGradientBrush(SharedVector<GradientStop> entries)
        : entries_(std::move(entries)) {}

    SharedVector<GradientStop> entries_;
};

class ConicGradientBrush {
public:
    ConicGradientBrush() = default;
    // center_x and center_y are not-a-number for the rectangle's centre.
    ConicGradientBrush(float parameter, float center_x, float center_y,
                       std::span<const GradientStop> stops);
    static ConicGradientBrush from_raw(SharedVector<GradientStop> entries);

    float parameter() const;
    PhysicalPoint center_or_default_scaled(PhysicalSizeF32 size, ScaleFactor scale) const;
    std::span<const GradientStop> stops() const;
    const SharedVector<GradientStop>& raw() const { return entries_; }

    ConicGradientBrush with_alpha(float alpha) const;

    friend bool operator==(const ConicGradientBrush& a, const ConicGradientBrush& b);

private:
    explicit ConicGradientBrush(SharedVector<GradientStop> entries)
        : entries_(std::move(entries)) {}

    SharedVector<GradientStop> entries_;
};

} // namespace korva
