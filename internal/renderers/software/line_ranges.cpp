/*
 * Keeps the x-ranges of a line sorted and separate while boxes are added, and finds the next line
 * where the set of covering boxes can change.
 */
#include "renderers/software/line_ranges.h"

#include "core/base/fatal.h"

#include <algorithm>

namespace korva {

void LineRanges::add(Range range) {
    // Absorb every stored range that overlaps or touches the new one, then insert it in order.
    std::size_t kept = 0;
    // One pass is enough: the stored ranges are sorted with gaps between them, so growing over one
    // cannot reach a range already kept. Adding 4–10 to 0–4 and 10–14 leaves 0–14.
    for (std::size_t i = 0; i < count_; ++i) {
        const Range stored = ranges_[i];
        if (stored.end < range.begin || range.end < stored.begin) {
            ranges_[kept++] = stored;
        } else {
            range.begin = std::min(range.begin, stored.begin);
            range.end = std::max(range.end, stored.end);
        }
    }
    KORVA_ASSERT(kept < PhysicalRegion::MAX_COUNT);
    std::size_t at = kept;
    while (at > 0 && ranges_[at - 1].begin > range.begin) {
        ranges_[at] = ranges_[at - 1];
        --at;
    }
    ranges_[at] = range;
    count_ = kept + 1;
}

std::optional<std::int16_t> region_line_ranges(const PhysicalRegion& region, std::int16_t y,
                                               LineRanges& ranges) {
    ranges.clear();
    std::optional<std::int16_t> next;
    const auto take_earlier = [&next](std::int16_t line) {
        if (!next || line < *next) {
            next = line;
        }
    };
    for (const PhysicalBoxI16& box : region.iter_box()) {
        if (box.min.y <= y && y < box.max.y) {
            ranges.add({box.min.x, box.max.x});
            take_earlier(box.max.y);
        } else if (box.min.y > y) {
            take_earlier(box.min.y);
        }
    }
    return next;
}

} // namespace korva
