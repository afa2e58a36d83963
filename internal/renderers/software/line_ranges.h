// Walking a command rectangle over the frame's region line by line. On each line the region
// covers a few x-ranges; they are kept sorted and merged, so a command visits every pixel of
// the region once even where the region's boxes overlap.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/physical_region.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korva {

struct Range {
    std::int16_t begin = 0;
    std::int16_t end = 0; // exclusive

    friend constexpr bool operator==(Range, Range) = default;
};

// The x-ranges of one line: at most one per box of a region, so they live in place and the
// line walk never allocates.
class LineRanges {
public:
    void clear() { count_ = 0; }
    // Adds a range, merging it with every stored range it overlaps or touches.
    void add(Range range);
    std::span<const Range> iter() const { return {ranges_, count_}; }

private:
    Range ranges_[PhysicalRegion::MAX_COUNT] = {};
    std::size_t count_ = 0;
};

// Fills ranges with what the region covers on line y and returns the next line at which that
// changes, or none when no box contains or follows y.
std::optional<std::int16_t> region_line_ranges(const PhysicalRegion& region, std::int16_t y,
                                               LineRanges& ranges);

// Calls span(line, begin, end) for every run of pixels of rect inside the region, line by line
// from the top, each pixel once.
template <typename SpanFunction>
void foreach_ranges(const PhysicalRegion& region, const PhysicalRectI16& rect,
                    SpanFunction&& span) {
    LineRanges ranges;
    std::int16_t y = rect.min_y();
    const std::int16_t bottom = rect.max_y();
    const std::int16_t left = rect.min_x();
    const std::int16_t right = rect.max_x();
    while (y < bottom) {
        const std::optional<std::int16_t> next = region_line_ranges(region, y, ranges);
        if (!next) {
            return;
        }
        const std::int16_t end_line = *next < bottom ? *next : bottom;
        for (std::int16_t line = y; line < end_line; ++line) {
            for (const Range& range : ranges.iter()) {
                const std::int16_t begin = range.begin > left ? range.begin : left;
                const std::int16_t end = range.end < right ? range.end : right;
                if (begin < end) {
                    span(line, begin, end);
                }
            }
        }
        y = *next;
    }
}

// Calls run(line_begin, line_end, begin, end) for every run of lines of rect over which the
// region covers the same pixels from begin to end: the spans of foreach_ranges, grouped. Runs
// of one band cover disjoint pixels, so their order does not matter.
template <typename RunFunction>
void foreach_range_runs(const PhysicalRegion& region, const PhysicalRectI16& rect,
                        RunFunction&& run) {
    LineRanges ranges;
    std::int16_t y = rect.min_y();
    const std::int16_t bottom = rect.max_y();
    const std::int16_t left = rect.min_x();
    const std::int16_t right = rect.max_x();
    while (y < bottom) {
        const std::optional<std::int16_t> next = region_line_ranges(region, y, ranges);
        if (!next) {
            return;
        }
        const std::int16_t end_line = *next < bottom ? *next : bottom;
        for (const Range& range : ranges.iter()) {
            const std::int16_t begin = range.begin > left ? range.begin : left;
            const std::int16_t end = range.end < right ? range.end : right;
            if (begin < end && y < end_line) {
                run(y, end_line, begin, end);
            }
        }
        y = *next;
    }
}

} // namespace korva
