// TargetPixelSlice: the frame buffer a frame is drawn into, a caller-owned array of pixels with
// `pixel_stride` pixels per line. The span routines see one line of it at a time.
#pragma once

#include "renderers/software/rgb565_pixel.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace korva {

struct TargetPixelSlice {
    Rgb565Pixel* data = nullptr;
    std::size_t length = 0;
    std::size_t pixel_stride = 0;

    static TargetPixelSlice from_span(std::span<Rgb565Pixel> pixels, std::size_t stride) {
        return {pixels.data(), pixels.size(), stride};
    }

    // Line y; the last line may be shorter than the stride when the buffer ends early.
    [[gnu::always_inline]] std::span<Rgb565Pixel> line_slice(std::size_t y) const {
        const std::size_t begin = std::min(length, y * pixel_stride);
        const std::size_t end = std::min(length, begin + pixel_stride);
        return {data + begin, end - begin};
    }
};

} // namespace korva
