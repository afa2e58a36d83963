// The embedded image format that generated code emits: one StaticTextures descriptor per image,
// pointing at its StaticTexture records and at the pixel data of all of them. Descriptors and
// data are immutable and live for the whole program; the renderer reads the pixels in place.
//
// The records are aggregates with real pointers, so the same generated source builds for the
// 32-bit target (where the layout below is the asset format) and for the host.
#pragma once

#include "core/base/slice.h"
#include "core/geometry/lengths.h"
#include "core/graphics/color.h"
#include "core/graphics/texture_pixel_format.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva {

// One texture: a rectangle of the source image and where its pixels start in the data. Pixels
// of the image outside every texture are transparent.
struct StaticTexture {
    PhysicalRectI32 rect; // inside the source image
    TexturePixelFormat format = TexturePixelFormat::Rgb;
    Color color;             // of alpha-map pixels; zero otherwise
    std::uint32_t index = 0; // byte offset of this texture's pixels in the data

    // rect.width × rect.height × bytes per pixel, and the trailing byte of a distance field.
    constexpr std::size_t data_length() const {
        const std::size_t pixels =
            static_cast<std::size_t>(rect.size.width) * static_cast<std::size_t>(rect.size.height);
        const std::size_t trailing = format == TexturePixelFormat::SignedDistanceField ? 1 : 0;
        return pixels * bytes_per_pixel(format) + trailing;
    }
};

struct StaticTextures {
    // The size as presented; drawing scales texture rectangles by size / source_size per axis
    // when the image was scaled as it was embedded.
    PhysicalSizeU32 size;
    PhysicalSizeU32 source_size;
    Slice<std::uint8_t> data; // the pixels of all textures
    Slice<StaticTexture> textures;

    // Descriptors are equal when they describe the same sizes and refer to the same arrays.
    friend constexpr bool operator==(const StaticTextures& a, const StaticTextures& b) {
        return a.size == b.size && a.source_size == b.source_size && a.data.ptr == b.data.ptr &&
               a.data.len == b.data.len && a.textures.ptr == b.textures.ptr &&
               a.textures.len == b.textures.len;
    }
};

// The asset format. Offsets that do not depend on the word size hold everywhere; the sizes
// are the 32-bit target's.
static_assert(sizeof(StaticTexture) == 28);
static_assert(offsetof(StaticTexture, rect) == 0);
static_assert(offsetof(StaticTexture, format) == 16);
static_assert(offsetof(StaticTexture, color) == 17);
static_assert(offsetof(StaticTexture, index) == 24);
static_assert(offsetof(StaticTextures, size) == 0);
static_assert(offsetof(StaticTextures, source_size) == 8);
static_assert(offsetof(StaticTextures, data) == 16);
static_assert(alignof(StaticTextures) == alignof(void*));
static_assert(sizeof(void*) != 4 || sizeof(StaticTextures) == 32);
static_assert(offsetof(StaticTextures, textures) == 16 + sizeof(Slice<std::uint8_t>));
static_assert(sizeof(void*) != 4 || offsetof(StaticTextures, textures) == 24);

} // namespace korva
