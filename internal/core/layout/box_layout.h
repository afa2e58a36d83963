// Horizontal and vertical box layouts: a row or column of cells. Along the layout's direction,
// box_layout_info gives the constraints of the whole row from those of its cells, and
// solve_box_layout gives every cell its position and size once the layout's own size is known;
// across it, box_layout_info_ortho gives the constraints, and every cell simply gets the full
// size. All lengths are logical pixels; nothing here rounds.
#pragma once

#include "core/base/shared_vector.h"
#include "core/base/slice.h"
#include "core/layout/layout_info.h"

#include <cstdint>
#include <span>

namespace korva {

enum class BoxAlignment : std::uint8_t {
    Stretch = 0,
    Center = 1,
    Start = 2,
    End = 3,
    SpaceBetween = 4,
    SpaceAround = 5,
    SpaceEvenly = 6,
};

struct Padding {
    float begin = 0;
    float end = 0;
};

struct BoxLayoutParams {
    float size = 0; // along the layout's direction
    float spacing = 0;
    Padding padding;
    BoxAlignment alignment = BoxAlignment::Stretch;
    Slice<LayoutItemInfo> cells{};
};

LayoutInfo box_layout_info(std::span<const LayoutItemInfo> cells, float spacing, Padding padding,
                           BoxAlignment alignment);

LayoutInfo box_layout_info_ortho(std::span<const LayoutItemInfo> cells, Padding padding);

// The layout cache: a (position, size) pair per cell, for repeated cells through their
// repeater's indirection pair (see layout_cache.h). The repeater table holds two words per
// repeater, in cell order: the index of its first cell and its number of instances.
SharedVector<float> solve_box_layout(const BoxLayoutParams& params,
                                     std::span<const std::uint32_t> repeater_table);

} // namespace korva
