/*
 * Computes which source pixels of an image are drawn, at what scale and where in the target. fit
 * reduces the fit mode to one uniform scale and hands over to adjust_for_tiling, except for an
 * untiled Fill, which it answers itself. adjust_for_tiling solves the two axes independently
 * through fit_axis, which picks a function by tiling mode, and joins the two AxisFit values into
 * one FitResult. fit9slice cuts source and target into a 3 × 3 grid and sends each non-empty cell
 * through adjust_for_tiling with scales of its own. Nothing here keeps state between calls.
 */
#include "core/graphics/image_fit.h"

#include "core/base/fatal.h"
#include "core/base/numeric_cast.h"

#include <cmath>

namespace korva {
namespace {

// The placement along one axis.
struct AxisFit {
    // Clip and tile values count source pixels; size and offset are in target pixels.
    std::int32_t clip_start;
    std::int32_t clip_length;
    float scale;
    float size;
    float offset;
    // Stays 0 unless the axis repeats, since untiled and rounded axes start at the clip's first
    // pixel.
    std::uint32_t tile_offset;
};

// The remainder of a by b made non-negative. fmod is exact, so this gives the same bits on
// every target.
float rem_euclid(float a, float b) {
    // fmod takes the sign of a, so a negative remainder is moved up by one period: for -12 and 10
    // it gives -2, and the result is 8.
    const float r = std::fmod(a, b);
    return r < 0 ? r + std::fabs(b) : r;
}

AxisFit fit_axis_untiled(std::int32_t clip_start, std::int32_t clip_length, float target,
                         float scale, ImageAlignment alignment) {
    const float source = static_cast<float>(clip_length);
    const float source_in_target = target / scale;
    // Both sides are in source pixels. A target and scale of 0 make the quotient not-a-number, the
    // comparison is false, and the axis ends up with a covered size of 0.
    if (source > source_in_target) {
        // The image is larger than the target: crop whole source pixels, which leaves the
        // covered part at least as large as the target.
        const std::int32_t excess = saturating_cast<std::int32_t>(source - source_in_target);
        // An odd excess loses its extra pixel at the end: 100 source pixels for a target of 67 at
        // scale 1 give an excess of 33, so Center drops 16 at the start and 17 at the end.
        std::int32_t shift = 0;
        switch (alignment) {
        case ImageAlignment::Center:
            shift = excess / 2;
            break;
        case ImageAlignment::Start:
            shift = 0;
            break;
        case ImageAlignment::End:
            shift = excess;
            break;
        }
        return {clip_start + shift, clip_length - excess, scale, target, 0, 0};
    }
    const float covered = scale * source;
    // Not negative apart from rounding, because the larger image was handled above. A 50 pixel
    // image at scale 2 in a target of 140 leaves 40, which Center turns into an offset of 20.
    const float free_space = target - covered;
    float offset = 0;
    switch (alignment) {
    case ImageAlignment::Center:
        offset = free_space / 2;
        break;
    case ImageAlignment::Start:
        offset = 0;
        break;
    case ImageAlignment::End:
        offset = free_space;
        break;
    }
    return {clip_start, clip_length, scale, covered, offset, 0};
}

// The clip stays whole and the target is fully covered; alignment only decides which source pixel
// comes first.
AxisFit fit_axis_repeated(std::int32_t clip_start, std::int32_t clip_length, float target,
                          float scale, ImageAlignment alignment) {
    const float source = static_cast<float>(clip_length);
    const float source_in_target = target / scale;
    float tile = 0;
    switch (alignment) {
    case ImageAlignment::Center:
        // Puts the middle of one tile on the middle of the target. With 10 source pixels, a target
        // of 34 and scale 1, -12 wraps to 8: two pixels of a cut tile, three whole tiles, then two
        // pixels again.
        tile = rem_euclid((source - source_in_target) / 2, source);
        break;
    case ImageAlignment::Start:
        tile = 0;
        break;
    case ImageAlignment::End:
        // Makes a tile end exactly at the target's end. In the same case -34 wraps to 6, so four
        // pixels of a cut tile come before three whole ones.
        tile = rem_euclid(-source_in_target, source);
        break;
    }
    return {clip_start, clip_length, scale, target, 0, saturating_cast<std::uint32_t>(tile)};
}

// Takes no alignment, because a whole number of tiles leaves no free space to distribute.
AxisFit fit_axis_rounded(std::int32_t clip_start, std::int32_t clip_length, float target,
                         float scale) {
    const float source = static_cast<float>(clip_length);
    const float source_in_target = target / scale;
    float tile_scale = 0;
    // Also keeps the formula below from dividing by zero: 10 source pixels in a target of 4 at
    // scale 1 would give a correction of 4 and a divisor of 0.
    if (source_in_target <= 1.5f * source) {
        tile_scale = target / source; // one stretched tile
    } else {
        // Stretch or shrink the tiles by the part of a tile that is left over, whichever is
        // closer, so that a whole number of them fits.
        const float left_over = rem_euclid(source_in_target, source);
        const float correction = left_over > source / 2 ? left_over - source : left_over;
        // With 10 source pixels at scale 1, a target of 34 has 4 left over and gives 34 / 30,
        // three stretched tiles; a target of 37 has 7 left over, corrected to -3, and gives 37 /
        // 40, four shrunk tiles.
        tile_scale = scale * target / (target - scale * correction);
    }
    return {clip_start, clip_length, tile_scale, target, 0, 0};
}

AxisFit fit_axis(std::int32_t clip_start, std::int32_t clip_length, float target, float scale,
                 ImageAlignment alignment, ImageTiling tiling) {
    switch (tiling) {
    case ImageTiling::None:
        return fit_axis_untiled(clip_start, clip_length, target, scale, alignment);
    case ImageTiling::Repeat:
        return fit_axis_repeated(clip_start, clip_length, target, scale, alignment);
    case ImageTiling::Round:
        return fit_axis_rounded(clip_start, clip_length, target, scale);
    }
    return fit_axis_untiled(clip_start, clip_length, target, scale, alignment);
}

} // namespace

FitResult adjust_for_tiling(PhysicalRectI32 source_rect, PhysicalSizeF32 target, float scale_x,
                            float scale_y, ImageAlignment2D alignment, ImageTiling2D tiling) {
    const AxisFit h = fit_axis(source_rect.origin.x, source_rect.size.width, target.width, scale_x,
                               alignment.horizontal, tiling.horizontal);
    const AxisFit v = fit_axis(source_rect.origin.y, source_rect.size.height, target.height,
                               scale_y, alignment.vertical, tiling.vertical);
    FitResult result;
    result.clip_rect = {{h.clip_start, v.clip_start}, {h.clip_length, v.clip_length}};
    result.source_to_target_x = h.scale;
    result.source_to_target_y = v.scale;
    result.size = {h.size, v.size};
    result.offset = {h.offset, v.offset};
    // One tiling axis is enough to set the offset; the other axis then contributes 0.
    if (tiling.any()) {
        result.tiled = TileOffset{h.tile_offset, v.tile_offset};
    }
    return result;
}

FitResult fit(ImageFit image_fit, PhysicalRectI32 source_rect, ScaleFactor scale_factor,
              PhysicalSizeF32 target, ImageAlignment2D alignment, ImageTiling2D tiling) {
    // Preserve keeps this scale, and so does any tiled image: with tiling on either axis the fit
    // mode is not looked at.
    float scale = scale_factor.get();
    if (!tiling.any()) {
        float rx = target.width / static_cast<float>(source_rect.size.width);
        float ry = target.height / static_cast<float>(source_rect.size.height);
        // 0 / 0 on one axis: that axis follows the other.
        if (std::isnan(rx)) {
            rx = ry;
        }
        if (std::isnan(ry)) {
            ry = rx;
        }
        switch (image_fit) {
        case ImageFit::Fill:
            return FitResult{source_rect, rx, ry, target, {}, std::nullopt};
        case ImageFit::Contain:
            // A 100 × 50 image in a 200 × 200 target has ratios 2 and 4. Contain takes 2 and
            // leaves 100 pixels of height free; Cover takes 4 and has 50 source columns cropped.
            scale = ry < rx ? ry : rx;
            break;
        case ImageFit::Cover:
            scale = ry > rx ? ry : rx;
            break;
        case ImageFit::Preserve:
            break;
        }
    }
    return adjust_for_tiling(source_rect, target, scale, scale, alignment, tiling);
}

NineSliceFit fit9slice(PhysicalSizeU32 source_size, NineSliceEdges edges, PhysicalSizeF32 target,
                       ScaleFactor scale_factor, ImageAlignment2D alignment, ImageTiling2D tiling) {
    // Past this check both sizes fit the signed 32-bit arithmetic below.
    if (source_size.width > 0xFFFF || source_size.height > 0xFFFF) [[unlikely]] {
        fatal("called `Result::unwrap()` on an `Err` value");
    }
    NineSliceFit cells{};
    const auto sw = static_cast<std::int32_t>(source_size.width);
    const auto sh = static_cast<std::int32_t>(source_size.height);
    // Overlapping edges would give the middle a negative source size, so all nine cells stay none.
    // Edges that exactly meet are accepted, and only the middle row or column drops out.
    if (sw < edges.left + edges.right || sh < edges.top + edges.bottom) {
        return cells;
    }
    const std::int32_t source_x[3] = {0, edges.left, sw - edges.right};
    const std::int32_t source_w[3] = {edges.left, sw - edges.left - edges.right, edges.right};
    const std::int32_t source_y[3] = {0, edges.top, sh - edges.bottom};
    const std::int32_t source_h[3] = {edges.top, sh - edges.top - edges.bottom, edges.bottom};

    // Corners keep their source size at the scale factor; the middle row and column take what
    // is left of the target.
    const float s = scale_factor.get();
    const float left = static_cast<float>(edges.left) * s;
    const float right = static_cast<float>(edges.right) * s;
    const float top = static_cast<float>(edges.top) * s;
    const float bottom = static_cast<float>(edges.bottom) * s;
    // For a 30 pixel wide source with 10 pixel edges, scale factor 2 and a target of 100, the
    // columns start at 0, 20 and 80 and are 20, 60 and 20 wide.
    const float target_x[3] = {0, left, target.width - right};
    const float target_w[3] = {left, target.width - left - right, right};
    const float target_y[3] = {0, top, target.height - bottom};
    const float target_h[3] = {top, target.height - top - bottom, bottom};

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const PhysicalRectI32 source{{source_x[column], source_y[row]},
                                         {source_w[column], source_h[row]}};
            const PhysicalSizeF32 cell{target_w[column], target_h[row]};
            // Skipping empty cells also keeps a zero source extent out of the divisions below.
            if (source.is_empty() || cell.is_empty()) {
                continue;
            }
            FitResult result = adjust_for_tiling(
                source, cell, cell.width / static_cast<float>(source.size.width),
                cell.height / static_cast<float>(source.size.height), alignment, tiling);
            // adjust_for_tiling places the image relative to the cell, so the cell's own position
            // in the target is added.
            result.offset += PhysicalVector{target_x[column], target_y[row]};
            cells[static_cast<std::size_t>(row * 3 + column)] = result;
        }
    }
    return cells;
}

} // namespace korva
