// RoundedClip: a clip with rounded corners in buffer pixels, and the coverage it leaves on a
// buffer line. The command processor keeps the rounded clips the scene builder has entered; a
// span of a command that meets a clip's corners is drawn in full where every clip covers it
// whole, not at all where one covers nothing, and mixed with what lay below by the coverage on
// the curved edges in between. The edges are those of a rounded rectangle without border,
// computed with the same 1/16-pixel positions and the same coverage ramp, so a solid rectangle
// under a rounded clip shows exactly the rounded rectangle of the clip's shape.
//
// The clips of one frame nest: entering one pushes it, leaving the item pops back to the depth
// the enclosing state had. A rectangular clip never lands here; it stays the plain rectangle
// every command is cut to, at no cost per pixel.
#pragma once

#include "core/geometry/lengths.h"
#include "renderers/software/rgb565_pixel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korva {

struct RoundedClip {
    PhysicalRectI16 rect;
    // Each at most half the rectangle's width and height, at least one not 0.
    PhysicalBorderRadiusI16 radius;

    // Whether rect lies where the clip covers every pixel whole, away from the four corners.
    bool covers_whole(const PhysicalRectI16& rect) const;

    friend constexpr bool operator==(const RoundedClip&, const RoundedClip&) = default;
};

// Where one clip lets a line through: positions in 1/16 pixel from the buffer line's start.
// Left of the left edge's ramp nothing shows, from its end on everything; the right edge
// mirrors it.
struct RoundedClipEdges {
    std::int32_t left_from = 0;
    std::int32_t left_to = 0;
    std::int32_t right_from = 0;
    std::int32_t right_to = 0;

    // The clip on line y; a line outside the clip's rectangle shows nothing.
    static RoundedClipEdges on_line(const RoundedClip& clip, std::int16_t y);

    // First pixel with any coverage, first with full coverage, end of full coverage and end
    // of any coverage.
    std::int32_t visible_begin() const { return left_from >> 4; }
    std::int32_t full_begin() const { return (left_to + 15) >> 4; }
    std::int32_t full_end() const { return right_from >> 4; }
    std::int32_t visible_end() const { return (right_to + 15) >> 4; }

    // The coverage of pixel x, 0 to 255.
    std::uint32_t coverage(std::int32_t x) const;
};

// The coverage a set of clips leaves on one line: ranges of pixels fully covered and covered
// at all, and the coverage of any pixel as the product of every clip's.
class RoundedClipLine {
public:
    static constexpr std::size_t MAX_CLIPS = 8;

    RoundedClipLine(std::span<const RoundedClip> clips, std::int16_t y);

    std::int32_t visible_begin() const { return visible_begin_; }
    std::int32_t visible_end() const { return visible_end_; }
    // May be empty (begin at or after end) where the edges of a narrow clip meet.
    std::int32_t full_begin() const { return full_begin_; }
    std::int32_t full_end() const { return full_end_; }

    std::uint32_t coverage(std::int32_t x) const;

private:
    std::array<RoundedClipEdges, MAX_CLIPS> edges_{};
    std::size_t count_ = 0;
    std::int32_t visible_begin_ = 0;
    std::int32_t visible_end_ = 0;
    std::int32_t full_begin_ = 0;
    std::int32_t full_end_ = 0;
};

// The few clips that shape one command, kept in place.
class RoundedClipSet {
public:
    bool is_empty() const { return count_ == 0; }
    std::span<const RoundedClip> clips() const { return {clips_.data(), count_}; }
    void push(const RoundedClip& clip) { clips_[count_++] = clip; }

private:
    std::array<RoundedClip, RoundedClipLine::MAX_CLIPS> clips_;
    std::size_t count_ = 0;
};

// The rounded clips entered so far, innermost last; deeper nesting than MAX_CLIPS keeps only
// the rectangles of the clips beyond it.
class RoundedClipStack {
public:
    std::size_t depth() const { return depth_; }
    // Back to the clips an enclosing state had.
    void set_depth(std::size_t depth) { depth_ = depth < depth_ ? depth : depth_; }

    void push(const RoundedClip& clip);
    std::span<const RoundedClip> clips() const { return {clips_.data(), depth_}; }
    // Those whose corners reach into rect: the others cover it whole, and their rectangles are
    // in the plain clip already.
    RoundedClipSet meeting(const PhysicalRectI16& rect) const;

private:
    std::array<RoundedClip, RoundedClipLine::MAX_CLIPS> clips_{};
    std::size_t depth_ = 0;
};

// What a pixel shows when a command changed it from before to after but covers it only by
// coverage (0 to 255): each field moves that part of the way, at the blend's 1/32 steps.
constexpr Rgb565Pixel mix_by_coverage(Rgb565Pixel before, Rgb565Pixel after,
                                      std::uint32_t coverage) {
    const std::uint32_t f = (coverage + 4) >> 3;
    const auto spread = [](Rgb565Pixel p) {
        return (std::uint32_t{p.value} & 0xF81Fu) | (std::uint32_t{p.value} & 0x07E0u) << 16;
    };
    const std::uint32_t sum = (spread(before) * (32 - f) + spread(after) * f) >> 5;
    return {static_cast<std::uint16_t>((sum & 0xF81Fu) | ((sum >> 16) & 0x07E0u))};
}

} // namespace korva
