// PNG files of RGB565 frame buffers, on the host only: for golden-image tests, tools and people
// who want to look at a frame. Pixels are stored as 8-bit RGB with each field's top bits
// repeated below, so that reading a written file gives back the same RGB565 words.
#pragma once

#include "renderers/software/rgb565_pixel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva::sim {

struct Rgb565Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<Rgb565Pixel> pixels; // width × height, line by line

    Rgb565Pixel at(std::uint32_t x, std::uint32_t y) const { return pixels[y * width + x]; }
};

// Writes width × height pixels taken from lines of pixel_stride pixels; false if the file
// cannot be written. Nothing of it comes from operator new (see host_memory.h).
bool write_png_rgb565(std::string_view path, std::span<const Rgb565Pixel> pixels,
                      std::uint32_t width, std::uint32_t height, std::size_t pixel_stride);
// Any PNG, converted to RGB565 by truncation; none if it cannot be read.
std::optional<Rgb565Image> read_png_rgb565(const std::string& path);

} // namespace korva::sim
