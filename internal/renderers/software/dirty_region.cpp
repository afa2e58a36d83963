/*
 * Maintains a small set of boxes in the first count_ slots of a fixed array, whose order changes
 * when a box is removed. Regions grow through add_box, which holds the limit by dropping covered
 * boxes or merging, while intersection clips a copy and the queries only read.
 */
#include "renderers/software/dirty_region.h"

#include "core/base/fatal.h"

namespace korva {

void DirtyRegion::add_box(const LogicalBox& box) {
    if (box.is_empty()) {
        return;
    }
    for (std::size_t i = 0; i < count_;) {
        const LogicalBox& stored = boxes_[i];
        if (stored.contains_box(box)) {
            return;
        }
        if (box.contains_box(stored)) {
            remove_at(i);
            continue; // the slot now holds another box
        }
        ++i;
    }
    if (count_ < MAX_COUNT) {
        boxes_[count_++] = box;
        return;
    }
    // All slots are taken, so the box is merged where the union adds least area. Adding x 10 to 20
    // to a stored x 0 to 10, both 10 high, grows 100 to 200, a growth of 100.
    std::size_t best = 0;
    float best_growth = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const float growth = boxes_[i].union_with(box).area() - boxes_[i].area();
        // Only a not-a-number differs from itself.
        if (growth != growth) {
            fatal("called `Option::unwrap()` on a `None` value");
        }
        // Strictly smaller: on a tie the lower index keeps the merge.
        if (i == 0 || growth < best_growth) {
            best = i;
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
    for (std::size_t i = 0; i < result.count_;) {
        result.boxes_[i] = result.boxes_[i].intersection_unchecked(clip);
        if (result.boxes_[i].is_empty()) {
            result.remove_at(i);
            // remove_at has put the last box here, which is not clipped yet, so the same slot is
            // handled again.
            continue;
        }
        ++i;
    }
    return result;
}

bool DirtyRegion::draw_intersects(const LogicalRect& rect) const {
    const LogicalBox other = rect.to_box();
    for (const LogicalBox& box : iter()) {
        // The comparisons are strict, so a box ending at x 10 does not meet a rectangle starting
        // there.
        if (box.min.x < other.max.x && other.min.x < box.max.x && box.min.y < other.max.y &&
            other.min.y < box.max.y) {
            return true;
        }
    }
    return false;
}

LogicalRect DirtyRegion::bounding_rect() const {
    LogicalBox bounds;
    for (const LogicalBox& box : iter()) {
        bounds = bounds.union_with(box);
    }
    return LogicalRect::from_box(bounds);
}

} // namespace korva
