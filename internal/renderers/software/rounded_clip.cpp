/*
 * Turns rounded clips into coverage for single buffer lines. The stack picks the clips whose
 * corners may touch a rectangle; on a line, each clip becomes four edge positions, and the line
 * object intersects the resulting pixel ranges and multiplies the coverages.
 */
#include "renderers/software/rounded_clip.h"

#include "renderers/software/isqrt.h"

#include <algorithm>
#include <optional>

namespace korva {
namespace {

// How far the edge of a corner of radius r lies inwards from the side, in 1/16 pixel, at the
// top and the bottom of a line v whole pixels from the shape's nearer end: the circle's
// extent at the heights o − 16 and o above the corner's centre bounds the line's ramp.
struct CornerRamp {
    std::int32_t from = 0;
    std::int32_t to = 0;
};

CornerRamp corner_ramp(std::optional<std::int16_t> radius, std::int32_t v) {
    if (!radius) {
        return {};
    }
    // 64 bits, because the square of a large radius in sixteenths exceeds 32.
    const std::int64_t r = std::int64_t{*radius} * 16;
    const std::int64_t o = r - std::int64_t{v} * 16;
    const auto from_side = [r](std::int64_t height) {
        return static_cast<std::int32_t>(r - isqrt(r * r - height * height));
    };
    return {from_side(o - 16), from_side(o)};
}

// The radius of the left or right corner that line passes, chosen as the rounded rectangle
// chooses it.
std::optional<std::int16_t> corner_on_line(std::int16_t top_radius, std::int16_t bottom_radius,
                                           std::optional<std::int16_t> uniform, std::int32_t top,
                                           std::int32_t bottom) {
    if (uniform) {
        return std::min(top, bottom) < *uniform ? uniform : std::nullopt;
    }
    // Radii of at most half the height keep a line out of both corners, so the order of these
    // tests does not matter.
    if (top < top_radius) {
        return top_radius;
    }
    if (bottom < bottom_radius) {
        return bottom_radius;
    }
    return std::nullopt;
}

// The rounded rectangle's ramp: coverage to the right of an edge running from `from` to `to`.
std::uint32_t ramp_coverage(std::int32_t from, std::int32_t to, std::int32_t x) {
    // The added 16 keeps the divisor positive even where from equals to. From 32 to 80 it is 64:
    // pixels 2, 3 and 4 get 64, 128 and 192, and pixel 5 reaches 256, capped at 255.
    const std::int32_t width = to - from + 16;
    return static_cast<std::uint32_t>(
        std::min<std::int32_t>(256 * (16 * (x + 1) - from) / width, 255));
}

bool overlaps(const PhysicalRectI16& a, std::int32_t left, std::int32_t top, std::int32_t right,
              std::int32_t bottom) {
    return a.min_x() < right && left < a.max_x() && a.min_y() < bottom && top < a.max_y();
}

} // namespace

bool RoundedClip::covers_whole(const PhysicalRectI16& inside) const {
    if (!rect.contains_rect(inside)) {
        return false;
    }
    // The square of each corner holds all its partly covered pixels.
    const std::int32_t left = rect.min_x();
    const std::int32_t top = rect.min_y();
    const std::int32_t right = rect.max_x();
    const std::int32_t bottom = rect.max_y();
    // A radius of 0 gives an empty square on the border, which a contained rectangle cannot
    // overlap.
    return !(
        overlaps(inside, left, top, left + radius.top_left, top + radius.top_left) ||
        overlaps(inside, right - radius.top_right, top, right, top + radius.top_right) ||
        overlaps(inside, right - radius.bottom_right, bottom - radius.bottom_right, right,
                 bottom) ||
        overlaps(inside, left, bottom - radius.bottom_left, left + radius.bottom_left, bottom));
}

RoundedClipEdges RoundedClipEdges::on_line(const RoundedClip& clip, std::int16_t y) {
    const std::int32_t left16 = std::int32_t{clip.rect.min_x()} * 16;
    if (y < clip.rect.min_y() || y >= clip.rect.max_y()) {
        // Four equal positions on a pixel boundary make the visible range empty.
        return {left16, left16, left16, left16};
    }
    const std::int32_t top = y - clip.rect.min_y();
    const std::int32_t bottom = clip.rect.max_y() - y - 1;
    const std::int32_t v = std::min(top, bottom);
    const PhysicalBorderRadiusI16& r = clip.radius;
    const std::optional<std::int16_t> uniform = r.as_uniform();
    const CornerRamp left =
        corner_ramp(corner_on_line(r.top_left, r.bottom_left, uniform, top, bottom), v);
    const CornerRamp right =
        corner_ramp(corner_on_line(r.top_right, r.bottom_right, uniform, top, bottom), v);
    const std::int32_t right16 = std::int32_t{clip.rect.max_x()} * 16;
    // The right ramp is measured inwards, so its ends swap to stay ascending. A clip from 0 to 20
    // with radius 5 has 240 and 288 here on its first line: pixels 2 to 17 are visible, 5 to 14
    // full.
    return {left16 + left.from, left16 + left.to, right16 - right.to, right16 - right.from};
}

std::uint32_t RoundedClipEdges::coverage(std::int32_t x) const {
    if (x < visible_begin() || x >= visible_end()) {
        return 0;
    }
    std::uint32_t c = 255;
    if (x < full_begin()) {
        c = ramp_coverage(left_from, left_to, x);
    }
    // Not an else: in a narrow clip a pixel can lie on both ramps, and the coverages multiply.
    if (x >= full_end()) {
        c = c * (255 - ramp_coverage(right_from, right_to, x)) / 255;
    }
    return c;
}

RoundedClipLine::RoundedClipLine(std::span<const RoundedClip> clips, std::int16_t y)
    : count_(std::min(clips.size(), MAX_CLIPS)) {
    for (std::size_t i = 0; i < count_; ++i) {
        const RoundedClipEdges edges = RoundedClipEdges::on_line(clips[i], y);
        edges_[i] = edges;
        // The first clip sets the ranges; intersecting with the initial zeros would cut the ends
        // to 0.
        if (i == 0) {
            visible_begin_ = edges.visible_begin();
            visible_end_ = edges.visible_end();
            full_begin_ = edges.full_begin();
            full_end_ = edges.full_end();
            continue;
        }
        visible_begin_ = std::max(visible_begin_, edges.visible_begin());
        visible_end_ = std::min(visible_end_, edges.visible_end());
        full_begin_ = std::max(full_begin_, edges.full_begin());
        full_end_ = std::min(full_end_, edges.full_end());
    }
}

std::uint32_t RoundedClipLine::coverage(std::int32_t x) const {
    std::uint32_t c = 255;
    for (std::size_t i = 0; i < count_ && c != 0; ++i) {
        c = c * edges_[i].coverage(x) / 255;
    }
    return c;
}

RoundedClipSet RoundedClipStack::meeting(const PhysicalRectI16& rect) const {
    RoundedClipSet set;
    for (const RoundedClip& clip : clips()) {
        // A clip that rect sticks out of is kept too. The set's unchecked push cannot overrun, as
        // the stack holds no more clips than the set can.
        if (!clip.covers_whole(rect)) {
            set.push(clip);
        }
    }
    return set;
}

void RoundedClipStack::push(const RoundedClip& clip) {
    // A clip dropped here leaves the depth unchanged, so leaving an item must restore the saved
    // depth; popping one clip per push would remove an enclosing one.
    if (depth_ < clips_.size()) {
        clips_[depth_++] = clip;
    }
}

} // namespace korva
