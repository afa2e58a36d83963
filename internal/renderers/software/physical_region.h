// PhysicalRegion: the part of the frame buffer a frame draws, at most three boxes in buffer
// pixels. It is what a frame returns and what the line renderer walks.
#pragma once

#include "core/geometry/lengths.h"
#include "core/rendering/dirty_region.h"
#include "renderers/software/frame_geometry.h"

#include <cstddef>
#include <span>

namespace korva {

class PhysicalRegion {
public:
    static constexpr std::size_t MAX_COUNT = 3;

    PhysicalRegion() = default;
    explicit PhysicalRegion(const PhysicalRectI16& rect) { push(rect.to_box()); }

    // Appends a box; empty boxes are skipped, and so is any box beyond the third, because a
    // region is only ever built from a dirty region of at most three boxes.
    void push(const PhysicalBoxI16& box) {
        if (!box.is_empty() && count_ < MAX_COUNT) {
            boxes_[count_++] = box;
        }
    }

    std::span<const PhysicalBoxI16> iter_box() const { return {boxes_, count_}; }
    std::size_t count() const { return count_; }
    bool is_empty() const { return count_ == 0; }

    // Each box clipped to rect, the empty ones dropped.
    PhysicalRegion intersection(const PhysicalRectI16& rect) const {
        PhysicalRegion result;
        for (const PhysicalBoxI16& box : iter_box()) {
            result.push(box.intersection_unchecked(rect.to_box()));
        }
        return result;
    }
    // The smallest rectangle covering every box; the zero rectangle when empty.
    PhysicalRectI16 bounding_rect() const {
        PhysicalBoxI16 bounds;
        for (const PhysicalBoxI16& box : iter_box()) {
            bounds = bounds.union_with(box);
        }
        return PhysicalRectI16::from_box(bounds);
    }

private:
    PhysicalBoxI16 boxes_[MAX_COUNT] = {};
    std::size_t count_ = 0;
};

// The buffer pixels a frame redraws for a logical dirty region: each box scaled, rounded
// outwards to whole pixels, cut to the window and turned into buffer coordinates. A box whose
// pixels do not fit 16 bits is fatal.
PhysicalRegion to_physical_region(const DirtyRegion& dirty, const FrameGeometry& frame);

// The logical region that covers the pixels to_physical_region gives for dirty: each box rounded
// out to whole physical pixels. Items are tested against it, so that one reaching into a pixel
// the frame cleared only because of that rounding is drawn there again.
DirtyRegion rounded_out_to_pixels(const DirtyRegion& dirty, ScaleFactor scale_factor);

} // namespace korva
