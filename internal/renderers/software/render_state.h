// RenderState: what the scene builder applies to the item it draws, saved and restored around
// every item of the tree walk.
#pragma once

#include "core/geometry/lengths.h"

#include <cstdint>

namespace korva {

struct RenderState {
    // Where drawing is allowed, relative to offset.
    LogicalRect clip;
    // The current item's origin in window coordinates.
    LogicalVector offset;
    // The product of the opacities of the enclosing items.
    float alpha = 1.0f;
    // How many of the processor's rounded clips this state draws through.
    std::uint8_t rounded_clips = 0;

    friend constexpr bool operator==(const RenderState&, const RenderState&) = default;
};

} // namespace korva
