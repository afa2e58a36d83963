/*
 * Keeps the region's boxes packed in the first count_ slots of a fixed array. Insertion goes
 * through add_box, which union_with repeats on a copy, while intersection clips a copy in place.
 * Both drop boxes through remove_at, which does not keep their order.
 */
#include "core/rendering/dirty_region.h"

#include "core/base/fatal.h"

#include <algorithm>
#include <cmath>

namespace korva {

// Needs i < count_; for the last slot the copy changes nothing and only the count shrinks.
void DirtyRegion::remove_at(std::size_t i) {
    boxes_[i] = boxes_[count_ - 1];
    --count_;
}

void DirtyRegion::add_box(const LogicalBox& box) {
    if (box.is_empty()) {
        return;
    }
    std::size_t i = 0;
    while (i < count_) {
        // Returning after earlier removals loses no area: a box removed for lying inside the new
        // one also lies inside this one.
        if (boxes_[i].contains_box(box)) {
            return;
        }
        if (boxes_[i].is_empty() || box.contains_box(boxes_[i])) {
            // The slot now holds the former last box, which is examined next.
            remove_at(i);
            continue;
        }
        ++i;
    }
    if (count_ < MAX_COUNT) {
        boxes_[count_++] = box;
        return;
    }
    std::size_t best = 0;
    float best_growth = 0;
    for (std::size_t k = 0; k < count_; ++k) {
        // With (0,0)-(10,10) stored, adding (10,0)-(12,10) gives a union of area 120, so a growth
        // of 20.
        const float growth = boxes_[k].union_with(box).area() - boxes_[k].area();
        // Infinite areas subtract to NaN, which no comparison can rank.
        if (std::isnan(growth)) [[unlikely]] {
            fatal("called `Option::unwrap()` on a `None` value");
        }
        if (k == 0 || growth < best_growth) {
            best = k;
            best_growth = growth;
        }
    }
    boxes_[best] = boxes_[best].union_with(box);
}

DirtyRegion DirtyRegion::union_with(const DirtyRegion& other) const {
    DirtyRegion result = *this;
    for (const LogicalBox& box : other.iter()) {
        result.add_box(box);
    }
    return result;
}

DirtyRegion DirtyRegion::intersection(const LogicalRect& rect) const {
    DirtyRegion result = *this;
    const LogicalBox clip = rect.to_box();
    std::size_t i = 0;
    while (i < result.count_) {
        result.boxes_[i] = result.boxes_[i].intersection_unchecked(clip);
        if (result.boxes_[i].is_empty()) {
            result.remove_at(i);
            continue;
        }
        ++i;
    }
    return result;
}

bool DirtyRegion::draw_intersects(const LogicalRect& rect) const {
    const LogicalBox other = rect.to_box();
    return std::any_of(iter().begin(), iter().end(), [&](const LogicalBox& box) {
        // Strict comparisons: a box ending at x = 10 does not meet a rectangle starting there.
        return other.min.x < box.max.x && box.min.x < other.max.x && other.min.y < box.max.y &&
               box.min.y < other.max.y;
    });
}

LogicalBox DirtyRegion::bounding_box() const {
    LogicalBox result;
    for (const LogicalBox& box : iter()) {
        result = result.union_with(box);
    }
    return result;
}

bool operator==(const DirtyRegion& a, const DirtyRegion& b) {
    return std::equal(a.iter().begin(), a.iter().end(), b.iter().begin(), b.iter().end());
}

} // namespace korva
