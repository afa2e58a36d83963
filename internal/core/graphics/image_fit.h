// Fitting an image into an item: which part of the source is drawn, at what scale, and where
// inside the item, for every fit mode, alignment and tiling; and the nine cells of a
// nine-slice image. The renderer calls these in physical pixels.
#pragma once

#include "core/geometry/lengths.h"
#include "core/geometry/scale_factor.h"

#include <array>
#include <cstdint>
#include <optional>

namespace korva {

enum class ImageFit : std::uint8_t {
    Fill = 0,     // each axis stretched to the target
    Contain = 1,  // uniform scale, the smaller ratio: the whole image is visible
    Cover = 2,    // uniform scale, the larger ratio: the target is covered
    Preserve = 3, // natural size at the scale factor
};

// Along one axis: centre, left or top, right or bottom.
enum class ImageAlignment : std::uint8_t {
    Center = 0,
    Start = 1,
    End = 2,
};

enum class ImageTiling : std::uint8_t {
    None = 0,
    Repeat = 1, // whole tiles at the scale factor, the pattern placed by the alignment
    Round = 2,  // tiles stretched so that a whole number of them fits
};

struct ImageAlignment2D {
    ImageAlignment horizontal = ImageAlignment::Center;
    ImageAlignment vertical = ImageAlignment::Center;
};

struct ImageTiling2D {
    ImageTiling horizontal = ImageTiling::None;
    ImageTiling vertical = ImageTiling::None;

    constexpr bool any() const {
        return horizontal != ImageTiling::None || vertical != ImageTiling::None;
    }
};

// Where a tiled image's pattern starts, in source pixels.
struct TileOffset {
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    friend constexpr bool operator==(TileOffset, TileOffset) = default;
};

struct FitResult {
    PhysicalRectI32 clip_rect; // the part of the source image that is drawn, in image pixels
    float source_to_target_x = 0;
    float source_to_target_y = 0;
    PhysicalSizeF32 size;            // the part of the target actually covered
    PhysicalPoint offset;            // where that part starts inside the item
    std::optional<TileOffset> tiled; // set when either axis tiles

    friend bool operator==(const FitResult&, const FitResult&) = default;
};

FitResult fit(ImageFit image_fit, PhysicalRectI32 source_rect, ScaleFactor scale_factor,
              PhysicalSizeF32 target, ImageAlignment2D alignment, ImageTiling2D tiling);

// Places a source rectangle drawn at the given per-axis scales inside the target: crops or
// offsets by the alignment, or tiles. fit uses it with one uniform scale; each nine-slice cell
// with its own.
FitResult adjust_for_tiling(PhysicalRectI32 source_rect, PhysicalSizeF32 target, float scale_x,
                            float scale_y, ImageAlignment2D alignment, ImageTiling2D tiling);

// The edge widths of a nine-slice image, in source pixels.
struct NineSliceEdges {
    std::uint16_t top = 0;
    std::uint16_t right = 0;
    std::uint16_t bottom = 0;
    std::uint16_t left = 0;

    constexpr bool is_zero() const { return top == 0 && right == 0 && bottom == 0 && left == 0; }
    friend constexpr bool operator==(NineSliceEdges, NineSliceEdges) = default;
};

// The nine cells in rows from the top, each row from the left; an empty cell is none.
using NineSliceFit = std::array<std::optional<FitResult>, 9>;

NineSliceFit fit9slice(PhysicalSizeU32 source_size, NineSliceEdges edges, PhysicalSizeF32 target,
                       ScaleFactor scale_factor, ImageAlignment2D alignment, ImageTiling2D tiling);

} // namespace korva
