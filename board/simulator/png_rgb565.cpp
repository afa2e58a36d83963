/*
 * Converts frames between RGB565 and PNG through libpng's simplified API, with a packed buffer of
 * three bytes per pixel in between. Writing drops the padding at the end of each source line;
 * reading gives lines without padding. Both report failure through their return value.
 */
#include "board/simulator/png_rgb565.h"

#include <cstring>
#include <memory_resource>
#include <png.h>

namespace korva::sim {

bool write_png_rgb565(std::string_view path, std::span<const Rgb565Pixel> pixels,
                      std::uint32_t width, std::uint32_t height, std::size_t pixel_stride) {
    // The last line needs only its width, not a full stride: 3 × 2 pixels with stride 4 need 1 * 4
    // + 3 = 7. Zero height is tested first because height - 1 would wrap.
    if (width == 0 || height == 0 || pixels.size() < (height - 1) * pixel_stride + width) {
        return false;
    }
    // The default memory resource: the simulator makes it the host's heap, so that a screenshot
    // (larger than the whole device heap) never lands in the simulated one.
    std::pmr::vector<std::uint8_t> rgb(std::size_t{width} * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgb565Pixel pixel = pixels[y * pixel_stride + x];
            std::uint8_t* out = &rgb[(std::size_t{y} * width + x) * 3];
            out[0] = pixel.red();
            out[1] = pixel.green();
            out[2] = pixel.blue();
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows are packed, as the loop above left them.
    const int written =
        png_image_write_to_file(&image, std::pmr::string(path).c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return written != 0;
}

std::optional<Rgb565Image> read_png_rgb565(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    // Must come after the header is read, which sets the file's own format, and before
    // PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    Rgb565Image result{image.width, image.height, {}};
    result.pixels.reserve(std::size_t{image.width} * image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        result.pixels.push_back(Rgb565Pixel::from_rgb(rgb[i], rgb[i + 1], rgb[i + 2]));
    }
    return result;
}

} // namespace korva::sim
