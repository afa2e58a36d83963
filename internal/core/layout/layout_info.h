// LayoutInfo: what an item or a layout asks for along one axis (its smallest, largest and wanted
// size, and its share of extra or missing space), and LayoutItemInfo, one cell of a box layout.
//
// Constraints combine with merge: the tighter bound of each side wins. Minima and maxima here
// ignore a not-a-number operand, so one broken binding cannot erase the constraints it is
// merged with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace korva {

// The smaller of two floats; a not-a-number operand loses to the other one.
constexpr float min_ignoring_nan(float a, float b) {
    if (a != a) {
        return b;
    }
    if (b != b) {
        return a;
    }
    return b < a ? b : a;
}

// The larger of two floats; a not-a-number operand loses to the other one.
constexpr float max_ignoring_nan(float a, float b) {
    if (a != a) {
        return b;
    }
    if (b != b) {
        return a;
    }
    return b > a ? b : a;
}

// The largest finite float, which constraints use for "no upper bound".
inline constexpr float LAYOUT_UNBOUNDED = std::numeric_limits<float>::max();

struct LayoutInfo {
    float max = LAYOUT_UNBOUNDED;
    // Percentages of the space the layout has for its cells.
    float max_percent = 100;
    float min = 0;
    float min_percent = 0;
    float preferred = 0;
    // Share of extra or missing space; 0 takes none.
    float stretch = 1;

    // Combines two sets of constraints on the same item (its own and its layout's, say): the
    // larger minimum and preference, the smaller maximum and stretch.
    constexpr LayoutInfo merge(const LayoutInfo& other) const {
        return LayoutInfo{
            .max = min_ignoring_nan(max, other.max),
            .max_percent = min_ignoring_nan(max_percent, other.max_percent),
            .min = max_ignoring_nan(min, other.min),
            .min_percent = max_ignoring_nan(min_percent, other.min_percent),
            .preferred = max_ignoring_nan(preferred, other.preferred),
            .stretch = min_ignoring_nan(stretch, other.stretch),
        };
    }

    friend constexpr LayoutInfo operator+(const LayoutInfo& a, const LayoutInfo& b) {
        return a.merge(b);
    }
    friend constexpr bool operator==(const LayoutInfo&, const LayoutInfo&) = default;
};

static_assert(sizeof(LayoutInfo) == 24);
static_assert(offsetof(LayoutInfo, max) == 0);
static_assert(offsetof(LayoutInfo, max_percent) == 4);
static_assert(offsetof(LayoutInfo, min) == 8);
static_assert(offsetof(LayoutInfo, min_percent) == 12);
static_assert(offsetof(LayoutInfo, preferred) == 16);
static_assert(offsetof(LayoutInfo, stretch) == 20);

// One cell of a box layout.
struct LayoutItemInfo {
    LayoutInfo constraint;
    // Box layout neither reads nor needs this word; cells write 0.
    std::uint32_t reserved = 0;
    // Cells with a smaller key are placed first; equal keys keep cell order.
    std::int32_t order = 0;

    friend constexpr bool operator==(const LayoutItemInfo&, const LayoutItemInfo&) = default;
};

static_assert(sizeof(LayoutItemInfo) == 32);
static_assert(offsetof(LayoutItemInfo, constraint) == 0);
static_assert(offsetof(LayoutItemInfo, reserved) == 24);
static_assert(offsetof(LayoutItemInfo, order) == 28);

// The constraint of a repeated child's cell whose instance does not exist yet: it asks for no
// size and takes no share of extra space.
inline constexpr LayoutInfo ABSENT_INSTANCE_CONSTRAINT{
    .max = LAYOUT_UNBOUNDED,
    .max_percent = 100,
    .min = 0,
    .min_percent = 0,
    .preferred = 0,
    .stretch = 0,
};

} // namespace korva
