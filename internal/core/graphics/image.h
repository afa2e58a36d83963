// Image: the value of image properties. On the device every image is a set of static textures
// compiled into the firmware and read in place; nothing is decoded at run time.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/image_inner.h"
#include "core/graphics/shared_image_buffer.h"
#include "core/graphics/shared_pixel_buffer.h"
#include "core/graphics/static_textures.h"

#include <cstdint>
#include <utility>

namespace korva {

class Image {
public:
    // No image, 0 × 0.
    Image() = default;
    explicit Image(ImageInner inner)
        : inner_(std::move(inner)) {}

    static Image from_static_textures(const StaticTextures& textures) {
        return Image(ImageInner::static_textures(textures));
    }
    static Image from_rgb8(SharedPixelBuffer<Rgb8Pixel> buffer) {
        return Image(ImageInner::embedded(SharedImageBuffer::rgb8(std::move(buffer))));
    }
    static Image from_rgba8(SharedPixelBuffer<Rgba8Pixel> buffer) {
        return Image(ImageInner::embedded(SharedImageBuffer::rgba8(std::move(buffer))));
    }
    static Image from_rgba8_premultiplied(SharedPixelBuffer<Rgba8Pixel> buffer) {
        return Image(
            ImageInner::embedded(SharedImageBuffer::rgba8_premultiplied(std::move(buffer))));
    }

    const ImageInner& inner() const { return inner_; }
    // Width and height in image pixels.
    PhysicalSizeU32 size() const { return inner_.size(); }

    // Draws the image as nine slices with these edge widths (source pixels). All four 0 leave
    // the image as it is; an image that already has edges gets the new ones.
    void set_nine_slice_edges(std::uint16_t top, std::uint16_t right, std::uint16_t bottom,
                              std::uint16_t left) {
        const NineSliceEdges edges{top, right, bottom, left};
        if (!edges.is_zero()) {
            inner_ = ImageInner::nine_slice(inner_, edges);
        }
    }

    friend bool operator==(const Image&, const Image&) = default;

private:
    ImageInner inner_;
};

} // namespace korva
