// SharedPixelBuffer<Pixel>: a width × height image of pixels in a shared vector, so that
// copies of an image share one pixel array until one of them writes.
#pragma once

#include "core/base/fatal.h"
#include "core/base/shared_vector.h"
#include "core/geometry/lengths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace korva {

struct Rgb8Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(Rgb8Pixel, Rgb8Pixel) = default;
};

// Straight or premultiplied, as the buffer that holds it says.
struct Rgba8Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend constexpr bool operator==(Rgba8Pixel, Rgba8Pixel) = default;
};

static_assert(sizeof(Rgb8Pixel) == 3 && sizeof(Rgba8Pixel) == 4);

template <typename Pixel>
class SharedPixelBuffer {
public:
    SharedPixelBuffer() = default;
    // Every pixel zero (transparent black for RGBA).
    SharedPixelBuffer(std::uint32_t width, std::uint32_t height)
        : width_(width)
        , height_(height) {
        data_.resize(pixel_count(width, height), Pixel{});
    }

    // Copies the pixels from bytes, which must hold exactly width × height of them.
    static SharedPixelBuffer clone_from_slice(std::span<const std::uint8_t> bytes,
                                              std::uint32_t width, std::uint32_t height) {
        const std::uint64_t needed = std::uint64_t{width} * height * sizeof(Pixel);
        if (bytes.size() != needed) [[unlikely]] {
            fatal_fmt("SharedPixelBuffer::clone_from_slice: the slice does not cover the "
                      "requested ",
                      width, "x", height, " pixels");
        }
        SharedPixelBuffer buffer(width, height);
        if (!bytes.empty()) {
            std::memcpy(buffer.data_.make_mut_slice().data(), bytes.data(), bytes.size());
        }
        return buffer;
    }

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    PhysicalSizeU32 size() const { return {width_, height_}; }

    std::span<const Pixel> as_slice() const { return data_.as_slice(); }
    // Detaches the pixels from other copies first.
    std::span<Pixel> make_mut_slice() { return data_.make_mut_slice(); }
    std::span<const std::uint8_t> as_bytes() const {
        const std::span<const Pixel> pixels = as_slice();
        return {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size_bytes()};
    }
    const SharedVector<Pixel>& pixels() const { return data_; }

    friend bool operator==(const SharedPixelBuffer& a, const SharedPixelBuffer& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.data_ == b.data_;
    }

private:
    static std::size_t pixel_count(std::uint32_t width, std::uint32_t height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    SharedVector<Pixel> data_;
};

} // namespace korva
