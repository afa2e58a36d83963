// DirtyRegion: the part of the window that must be drawn again, as at most three boxes in
// logical coordinates. A fourth box is merged into the stored box whose area grows least, so
// the region stays small enough for the line renderer to walk each line cheaply, at the price
// of redrawing a little more than changed. Empty boxes are never stored.
#pragma once

#include "core/geometry/lengths.h"

#include <array>
#include <cstddef>
#include <span>

namespace korva {

class DirtyRegion {
public:
    static constexpr std::size_t MAX_COUNT = 3;

    DirtyRegion() = default;
    explicit DirtyRegion(const LogicalRect& rect) { add_rect(rect); }

    // A box inside a stored one changes nothing; stored boxes inside the new one give way to
    // it; with three boxes stored, the new one is merged into the box it grows least (the first
    // of equals).
    void add_box(const LogicalBox& box);
    void add_rect(const LogicalRect& rect) { add_box(rect.to_box()); }

    // This region with every box of other added, in order.
    DirtyRegion union_with(const DirtyRegion& other) const;
    // Every box clipped to the rectangle; boxes left empty are dropped.
    DirtyRegion intersection(const LogicalRect& rect) const;
    // Whether some box overlaps the rectangle with a positive area.
    bool draw_intersects(const LogicalRect& rect) const;

    std::span<const LogicalBox> iter() const { return {boxes_.data(), count_}; }
    std::size_t count() const { return count_; }
    bool is_empty() const { return count_ == 0; }

    // The smallest box covering the whole region; the zero box when it is empty.
    LogicalBox bounding_box() const;

    friend bool operator==(const DirtyRegion& a, const DirtyRegion& b);

private:
    // Moves the last box into slot i.
    void remove_at(std::size_t i);

    std::array<LogicalBox, MAX_COUNT> boxes_{};
    std::size_t count_ = 0;
};

} // namespace korva
