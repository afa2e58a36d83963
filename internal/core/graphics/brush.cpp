/*
 * Answers colour, alpha and equality requests by switching on the brush kind, since only the union
 * member of that kind is alive and reading another would be undefined; gradient cases hand the
 * work to the gradient's own methods.
 */
#include "core/graphics/brush.h"

namespace korva {
namespace {

Color first_stop_color(std::span<const GradientStop> stops) {
    return stops.empty() ? Color{} : stops.front().color;
}

} // namespace

Color Brush::color() const {
    switch (kind_) {
    case BrushKind::Solid:
        return color_;
    case BrushKind::Linear:
        return first_stop_color(linear_.stops());
    case BrushKind::Radial:
        return first_stop_color(radial_.stops());
    case BrushKind::Conic:
        return first_stop_color(conic_.stops());
    }
    // Reached only when kind_ holds none of the four enumerators, as each case returns.
    return color_;
}

Brush Brush::with_alpha(float alpha) const {
    switch (kind_) {
    case BrushKind::Solid:
        return Brush(color_.with_alpha(alpha));
    case BrushKind::Linear:
        return Brush(linear_.with_alpha(alpha));
    case BrushKind::Radial:
        return Brush(radial_.with_alpha(alpha));
    case BrushKind::Conic:
        return Brush(conic_.with_alpha(alpha));
    }
    return *this;
}

bool operator==(const Brush& a, const Brush& b) {
    // Kinds must match first, so that a.kind_ also names the live member of b.
    if (a.kind_ != b.kind_) {
        return false;
    }
    switch (a.kind_) {
    case BrushKind::Solid:
        return a.color_ == b.color_;
    case BrushKind::Linear:
        return a.linear_ == b.linear_;
    case BrushKind::Radial:
        return a.radial_ == b.radial_;
    case BrushKind::Conic:
        return a.conic_ == b.conic_;
    }
    return false;
}

} // namespace korva
