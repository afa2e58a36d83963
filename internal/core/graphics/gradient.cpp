/*
 * Stores each gradient's numeric parameters and its colour stops in one shared array and reads
 * them back by position. The constructors put the parameters first, as transparent pseudo-stops
 * whose position field carries the number, and the real stops follow. Accessors then read a
 * parameter by its index, or skip the parameters to reach the stops. Unset centres and radii are
 * kept as marker values and resolved only when a caller supplies the size and scale factor.
 */
#include "core/graphics/gradient.h"

#include "core/base/fatal.h"

#include <cmath>
#include <limits>

namespace korva {
namespace {

// How many leading entries hold parameters. Each count must agree with the order written by the
// constructor and with the indices used by the accessors, or a parameter would be read as a colour
// stop.
constexpr std::size_t linear_parameters = 1;
constexpr std::size_t radial_parameters = 3;
constexpr std::size_t conic_parameters = 3;

// The entry at index, or the fatal bounds error.
float entry_position(const SharedVector<GradientStop>& entries, std::size_t index) {
    // The from_raw functions accept an array without looking at its length, so the index has to be
    // checked at each read.
    if (index >= entries.len()) [[unlikely]] {
        fatal_fmt("index out of bounds: the len is ", entries.len(), " but the index is ", index);
    }
    return entries.as_slice()[index].position;
}

std::span<const GradientStop> stops_after(const SharedVector<GradientStop>& entries,
                                          std::size_t parameters) {
    // Exactly as many entries as parameters is valid and gives an empty span. The span views the
    // array and does not own it.
    if (entries.len() < parameters) [[unlikely]] {
        fatal_fmt("range start index ", parameters, " out of range for slice of length ",
                  entries.len());
    }
    return entries.as_slice().subspan(parameters);
}

SharedVector<GradientStop> build(std::span<const float> parameters,
                                 std::span<const GradientStop> stops) {
    // Capacity for everything is requested up front; a radial gradient with two stops takes 3 + 2
    // = 5 entries.
    auto entries = SharedVector<GradientStop>::with_capacity(parameters.size() + stops.size());
    for (float parameter : parameters) {
        entries.push(GradientStop{Color{}, parameter});
    }
    for (const GradientStop& stop : stops) {
        entries.push(stop);
    }
    return entries;
}

// The same parameters, each colour stop with the alpha applied; the pseudo-stops stay
// transparent.
SharedVector<GradientStop> with_alpha_applied(const SharedVector<GradientStop>& entries,
                                              std::size_t parameters, float alpha) {
    // This must come before first(parameters) below: it carries the length check, and first is
    // undefined on a shorter span.
    const std::span<const GradientStop> stops = stops_after(entries, parameters);
    auto result = SharedVector<GradientStop>::with_capacity(entries.len());
    for (const GradientStop& entry : entries.as_slice().first(parameters)) {
        result.push(entry);
    }
    for (const GradientStop& stop : stops) {
        result.push(GradientStop{stop.color.with_alpha(alpha), stop.position});
    }
    return result;
}

// Needed for centres, where not-a-number means unset: plain equality would make two default
// circles differ.
bool equal_or_both_nan(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool equal_stops(std::span<const GradientStop> a, std::span<const GradientStop> b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

// Each axis falls back by itself. The size is already physical, so only an explicit coordinate is
// scaled: with size 200 x 100, scale 2, x = 30 and y unset, the centre is (60, 50).
PhysicalPoint scaled_center(float x, float y, PhysicalSizeF32 size, ScaleFactor scale) {
    return {std::isnan(x) ? size.width / 2 : x * scale.get(),
            std::isnan(y) ? size.height / 2 : y * scale.get()};
}

} // namespace

// The one-element span points at the by-value argument, which outlives the call to build, where
// the number is copied.
LinearGradientBrush::LinearGradientBrush(float angle, std::span<const GradientStop> stops)
    : entries_(build(std::span<const float>(&angle, 1), stops)) {}

// Takes entries already in the stored layout, with the angle first. A missing angle shows up as
// the fatal error when it is read.
LinearGradientBrush LinearGradientBrush::from_raw(SharedVector<GradientStop> entries) {
    return LinearGradientBrush(std::move(entries));
}

float LinearGradientBrush::angle() const {
    return entry_position(entries_, 0);
}

std::span<const GradientStop> LinearGradientBrush::stops() const {
    return stops_after(entries_, linear_parameters);
}

LinearGradientBrush LinearGradientBrush::with_alpha(float alpha) const {
    return LinearGradientBrush(with_alpha_applied(entries_, linear_parameters, alpha));
}

RadialGradientBrush::RadialGradientBrush(float center_x, float center_y, float radius,
                                         std::span<const GradientStop> stops) {
    const float parameters[radial_parameters] = {center_x, center_y, radius};
    entries_ = build(parameters, stops);
}

// Marks all three parameters as unset: not-a-number for the centre and a negative radius, both
// replaced in the scaled getters.
RadialGradientBrush RadialGradientBrush::circle(std::span<const GradientStop> stops) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    return RadialGradientBrush(nan, nan, -1, stops);
}

RadialGradientBrush RadialGradientBrush::from_raw(SharedVector<GradientStop> entries) {
    return RadialGradientBrush(std::move(entries));
}

PhysicalPoint RadialGradientBrush::center_or_default_scaled(PhysicalSizeF32 size,
                                                            ScaleFactor scale) const {
    return scaled_center(entry_position(entries_, 0), entry_position(entries_, 1), size, scale);
}

// A negative radius means half the diagonal of the physical size, with no scaling: 300 x 400 gives
// 500 / 2 = 250. Zero is an explicit radius and stays 0.
PhysicalLength RadialGradientBrush::radius_or_default_scaled(PhysicalSizeF32 size,
                                                             ScaleFactor scale) const {
    const float radius = entry_position(entries_, 2);
    if (radius < 0) {
        // A square root, exact to the last bit on every target.
        return PhysicalLength(std::sqrt(size.width * size.width + size.height * size.height) / 2);
    }
    return PhysicalLength(radius * scale.get());
}

std::span<const GradientStop> RadialGradientBrush::stops() const {
    return stops_after(entries_, radial_parameters);
}

RadialGradientBrush RadialGradientBrush::with_alpha(float alpha) const {
    return RadialGradientBrush(with_alpha_applied(entries_, radial_parameters, alpha));
}

// Compares meaning rather than raw numbers: any two negative radii are equal, so -1 matches -5, as
// both select the default. A not-a-number radius equals nothing. Arrays of equal length but with
// fewer than three entries end in the fatal error.
bool operator==(const RadialGradientBrush& a, const RadialGradientBrush& b) {
    if (a.entries_.len() != b.entries_.len()) {
        return false;
    }
    const float ra = entry_position(a.entries_, 2);
    const float rb = entry_position(b.entries_, 2);
    return equal_or_both_nan(entry_position(a.entries_, 0), entry_position(b.entries_, 0)) &&
           equal_or_both_nan(entry_position(a.entries_, 1), entry_position(b.entries_, 1)) &&
           (ra == rb || (ra < 0 && rb < 0)) && equal_stops(a.stops(), b.stops());
}

// The centre sits at indices 1 and 2 here, after the parameter, whereas the radial form has it at
// 0 and 1.
ConicGradientBrush::ConicGradientBrush(float parameter, float center_x, float center_y,
                                       std::span<const GradientStop> stops) {
    const float parameters[conic_parameters] = {parameter, center_x, center_y};
    entries_ = build(parameters, stops);
}

ConicGradientBrush ConicGradientBrush::from_raw(SharedVector<GradientStop> entries) {
    return ConicGradientBrush(std::move(entries));
}

float ConicGradientBrush::parameter() const {
    return entry_position(entries_, 0);
}

PhysicalPoint ConicGradientBrush::center_or_default_scaled(PhysicalSizeF32 size,
                                                           ScaleFactor scale) const {
    return scaled_center(entry_position(entries_, 1), entry_position(entries_, 2), size, scale);
}

std::span<const GradientStop> ConicGradientBrush::stops() const {
    return stops_after(entries_, conic_parameters);
}

// Builds a separate array, so brushes sharing the current entries keep their alpha.
ConicGradientBrush ConicGradientBrush::with_alpha(float alpha) const {
    return ConicGradientBrush(with_alpha_applied(entries_, conic_parameters, alpha));
}

bool operator==(const ConicGradientBrush& a, const ConicGradientBrush& b) {
    // Equal lengths also mean equal numbers of stops, since both sides have the same count of
    // leading parameters.
    if (a.entries_.len() != b.entries_.len()) {
        return false;
    }
    // Plain float equality for the parameter: not-a-number never equals.
    return entry_position(a.entries_, 0) == entry_position(b.entries_, 0) &&
           equal_or_both_nan(entry_position(a.entries_, 1), entry_position(b.entries_, 1)) &&
           equal_or_both_nan(entry_position(a.entries_, 2), entry_position(b.entries_, 2)) &&
           equal_stops(a.stops(), b.stops());
}

} // namespace korva
