// Canvas: an artwork rendered at its image's size, as premultiplied red, green, blue and alpha
// bytes, rows top to bottom without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva::assets {

struct PremultipliedPixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<PremultipliedPixel> pixels; // width × height

    const PremultipliedPixel& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

} // namespace korva::assets
