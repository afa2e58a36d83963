// The difference of two frames of the same size, as an image: equal pixels as a dim grey of
// their brightness, different ones red, brighter the larger the difference. Golden-frame tests
// and the comparison of the emulated board's screenshots with the simulator's write it beside
// the frames that differ.
#pragma once

#include "renderers/software/rgb565_pixel.h"

#include <cstddef>
#include <span>
#include <vector>

namespace korva::sim {

struct FrameDifference {
    std::vector<Rgb565Pixel> image;
    std::size_t differing = 0; // pixels that are not equal
};

// The frames must have the same number of pixels.
FrameDifference frame_difference(std::span<const Rgb565Pixel> actual,
                                 std::span<const Rgb565Pixel> expected);

} // namespace korva::sim
