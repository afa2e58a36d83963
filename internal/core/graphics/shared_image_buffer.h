// SharedImageBuffer: decoded pixels of an image in one of three layouts, each a shared pixel
// buffer.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/shared_pixel_buffer.h"

#include <cstdint>
#include <utility>
#include <variant>

namespace korva {

// Keeps decoded pixels in a variant whose active index is the only record of their layout. Each
// factory picks an alternative by index, and the accessors, kind() and size() read that index
// back. The enumerator values must therefore match the order of the alternatives in Storage.
enum class SharedImageBufferKind : std::uint8_t {
    Rgb8 = 0,
    Rgba8 = 1,
    Rgba8Premultiplied = 2,
};

class SharedImageBuffer {
public:
    static SharedImageBuffer rgb8(SharedPixelBuffer<Rgb8Pixel> buffer) {
        return SharedImageBuffer(Storage(std::in_place_index<0>, std::move(buffer)));
    }
    static SharedImageBuffer rgba8(SharedPixelBuffer<Rgba8Pixel> buffer) {
        return SharedImageBuffer(Storage(std::in_place_index<1>, std::move(buffer)));
    }
    static SharedImageBuffer rgba8_premultiplied(SharedPixelBuffer<Rgba8Pixel> buffer) {
        // Indices 1 and 2 hold the same type, so construction by type would be ambiguous; index 2
        // alone marks these pixels as premultiplied, and kind() casts it to Rgba8Premultiplied.
        return SharedImageBuffer(Storage(std::in_place_index<2>, std::move(buffer)));
    }

    SharedImageBufferKind kind() const {
        return static_cast<SharedImageBufferKind>(storage_.index());
    }
    // The buffer in that layout, or nullptr.
    const SharedPixelBuffer<Rgb8Pixel>* as_rgb8() const { return std::get_if<0>(&storage_); }
    const SharedPixelBuffer<Rgba8Pixel>* as_rgba8() const { return std::get_if<1>(&storage_); }
    const SharedPixelBuffer<Rgba8Pixel>* as_rgba8_premultiplied() const {
        return std::get_if<2>(&storage_);
    }

    PhysicalSizeU32 size() const {
        if (const auto* rgb = as_rgb8()) {
            return rgb->size();
        }
        if (const auto* rgba = as_rgba8()) {
            return rgba->size();
        }
        // Dereferenced unchecked because indices 0 and 1 are ruled out; a fourth layout would need
        // its own branch.
        return as_rgba8_premultiplied()->size();
    }

    // The variant compares indices first, so identical RGBA pixels stored as straight and as
    // premultiplied are unequal.
    friend bool operator==(const SharedImageBuffer&, const SharedImageBuffer&) = default;

private:
    using Storage = std::variant<SharedPixelBuffer<Rgb8Pixel>, SharedPixelBuffer<Rgba8Pixel>,
                                 SharedPixelBuffer<Rgba8Pixel>>;
    explicit SharedImageBuffer(Storage storage)
        : storage_(std::move(storage)) {}

    Storage storage_;
};

} // namespace korva
