// ImageInner: what an Image holds, one of the image kinds of this build. Cloning shares the
// referenced data: static textures are referred to, embedded pixels and backend storage are
// shared through counted handles, a nine-slice wrapper through a plain counted box.
//
// The kind values are those of the image record; 2 (vector images) and 4 are not present in
// this build and cannot be created.
#pragma once

#include "core/geometry/lengths.h"
#include "core/graphics/image_cache_key.h"
#include "core/graphics/image_fit.h"
#include "core/graphics/opaque_image.h"
#include "core/graphics/shared_image_buffer.h"
#include "core/graphics/static_textures.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace korva {

enum class ImageInnerKind : std::uint8_t {
    None = 0,
    EmbeddedImage = 1,
    StaticTextures = 3,
    BackendStorage = 5,
    BorrowedTexture = 6,
    NineSlice = 7,
};

struct EmbeddedImage {
    std::optional<ImageCacheKey> cache_key;
    SharedImageBuffer buffer;

    friend bool operator==(const EmbeddedImage&, const EmbeddedImage&) = default;
};

enum class BorrowedTextureOrigin : std::uint8_t {
    TopLeft = 0,
    BottomLeft = 1,
};

// A texture that belongs to a graphics API outside the runtime.
struct BorrowedTexture {
    std::uint32_t texture = 0;
    PhysicalSizeU32 size;
    BorrowedTextureOrigin origin = BorrowedTextureOrigin::TopLeft;

    friend constexpr bool operator==(const BorrowedTexture&, const BorrowedTexture&) = default;
};

struct NineSliceImage;

namespace detail {
struct NineSliceBox;
}

// A counted handle to a NineSliceImage; plain counts, the image is single-threaded.
class NineSliceHandle {
public:
    static NineSliceHandle make(NineSliceImage image);
    NineSliceHandle(const NineSliceHandle& other);
    NineSliceHandle& operator=(const NineSliceHandle& other);
    ~NineSliceHandle();

    const NineSliceImage& operator*() const;
    const NineSliceImage* operator->() const { return &**this; }

    friend bool operator==(const NineSliceHandle& a, const NineSliceHandle& b);

private:
    explicit NineSliceHandle(detail::NineSliceBox* box)
        : box_(box) {}

    detail::NineSliceBox* box_;
};

class ImageInner {
public:
    ImageInner() = default;
    static ImageInner embedded(SharedImageBuffer buffer,
                               std::optional<ImageCacheKey> cache_key = std::nullopt);
    static ImageInner static_textures(const StaticTextures& textures);
    static ImageInner backend_storage(OpaqueImage storage);
    static ImageInner borrowed_texture(BorrowedTexture texture);
    // Wraps image with the edges; a nine-slice image is re-wrapped around its inner image
    // rather than nested.
    static ImageInner nine_slice(const ImageInner& image, NineSliceEdges edges);

    ImageInnerKind kind() const;
    // The contents of that kind, or nullptr.
    const EmbeddedImage* as_embedded() const { return std::get_if<1>(&storage_); }
    const StaticTextures* as_static_textures() const {
        const auto* textures = std::get_if<2>(&storage_);
        return textures ? *textures : nullptr;
    }
    const OpaqueImage* as_backend_storage() const { return std::get_if<3>(&storage_); }
    const BorrowedTexture* as_borrowed_texture() const { return std::get_if<4>(&storage_); }
    const NineSliceImage* as_nine_slice() const;

    // In image pixels; a nine-slice image has its inner image's size.
    PhysicalSizeU32 size() const;

    // The pixels as a buffer, for image kinds the renderer cannot draw directly: nine-slice
    // images are unwrapped, embedded images give their buffer, static textures are expanded
    // into a new premultiplied RGBA buffer of their presented size. Other kinds give none.
    // target_size would matter only for vector images, which this build does not have.
    std::optional<SharedImageBuffer> render_to_buffer(PhysicalSizeU32 target_size) const;

    friend bool operator==(const ImageInner& a, const ImageInner& b);

private:
    using Storage = std::variant<std::monostate, EmbeddedImage, const StaticTextures*, OpaqueImage,
                                 BorrowedTexture, NineSliceHandle>;
    explicit ImageInner(Storage storage)
        : storage_(std::move(storage)) {}

    Storage storage_;
};

struct NineSliceImage {
    ImageInner inner;
    NineSliceEdges edges;
};

} // namespace korva
