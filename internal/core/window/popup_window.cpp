/*
 * Moves and shrinks an embedded popup's rectangle until it lies inside the bounds. The size is
 * reduced first, because the range allowed for the origin depends on it.
 */
#include "core/window/popup_window.h"

#include "core/base/fatal.h"

#include <cmath>

namespace korva {
namespace {

float clamp_checked(float value, float low, float high) {
    if (!(low <= high)) [[unlikely]] {
        fatal("min > max, or either was NaN");
    }
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

} // namespace

LogicalRect place_popup(LogicalRect rect, LogicalRect bounds) {
    if (!(rect.width() > 0) || !(rect.height() > 0) || bounds.contains_rect(rect)) {
        return rect;
    }
    // The smaller extent; a not-a-number bound loses to the popup's own.
    rect.size.width = std::fmin(rect.width(), bounds.width());
    rect.size.height = std::fmin(rect.height(), bounds.height());
    // With bounds from 0 to 800 and a width of 200, an origin of 700 is held to the range 0 to 600
    // and becomes 600.
    rect.origin.x = clamp_checked(rect.origin.x, bounds.min_x(), bounds.max_x() - rect.width());
    rect.origin.y = clamp_checked(rect.origin.y, bounds.min_y(), bounds.max_y() - rect.height());
    return rect;
}

} // namespace korva
