// DirtyRegion: the logical area that must be drawn again, kept as at most three boxes so that
// the per-line work of the renderer stays small. A box inside a stored one adds nothing, a box
// that covers stored ones replaces them, and a fourth box is merged into the stored box whose
// area grows least.
#pragma once

#include "core/geometry/lengths.h"

#include <cstddef>
#include <span>

namespace korva {

class DirtyRegion {
public:
    static constexpr std::size_t MAX_COUNT = 3;

    DirtyRegion() = default;
    explicit DirtyRegion(const LogicalRect& rect) { add_rect(rect); }

    void add_rect(const LogicalRect& rect) { add_box(rect.to_box()); }
    // Empty boxes are ignored; a not-a-number in the merge comparison is fatal.
    void add_box(const LogicalBox& box);

    // This region with every box of other added in order.
    DirtyRegion union_with(const DirtyRegion& other) const;
    // Each box clipped to rect; boxes that become empty are dropped.
    DirtyRegion intersection(const LogicalRect& rect) const;
    // Whether some box overlaps rect with a positive area.
    bool draw_intersects(const LogicalRect& rect) const;

    std::span<const LogicalBox> iter() const { return {boxes_, count_}; }
    std::size_t count() const { return count_; }
    bool is_empty() const { return count_ == 0; }
    // The smallest rectangle covering every box; the zero rectangle when empty.
    LogicalRect bounding_rect() const;

private:
    // Removes the box in slot i by moving the last box into it.
    void remove_at(std::size_t i) { boxes_[i] = boxes_[--count_]; }

    LogicalBox boxes_[MAX_COUNT] = {};
    std::size_t count_ = 0;
};

} // namespace korva
