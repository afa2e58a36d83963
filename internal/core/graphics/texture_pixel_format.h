// TexturePixelFormat: the pixel formats of embedded textures, which the software renderer
// samples in place. Rows are the texture's width long, top to bottom, without padding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

enum class TexturePixelFormat : std::uint8_t {
    Rgb = 0,                 // red, green, blue; opaque
    Rgba = 1,                // red, green, blue, alpha; not premultiplied
    RgbaPremultiplied = 2,   // red, green, blue, alpha; colour channels premultiplied
    AlphaMap = 3,            // coverage; the colour comes from the texture or the item
    SignedDistanceField = 4, // signed distance (i8), with one extra byte after the data
};

constexpr std::size_t bytes_per_pixel(TexturePixelFormat format) {
    switch (format) {
    case TexturePixelFormat::Rgb:
        return 3;
    case TexturePixelFormat::Rgba:
    case TexturePixelFormat::RgbaPremultiplied:
        return 4;
    case TexturePixelFormat::AlphaMap:
    case TexturePixelFormat::SignedDistanceField:
        return 1;
    }
    return 1;
}

} // namespace korva
