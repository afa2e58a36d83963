/*
 * Implements the image variant: building each kind, asking for its size and cache key, comparing
 * two images and turning one into a pixel buffer. The queries switch on kind(), which maps the
 * variant's index to the enumerator, and then read the matching alternative without a null check.
 * Nine-slice images sit in a counted box and pass size, key and rendering on to the image they
 * wrap. Rendering static textures expands them one after another into a single premultiplied RGBA
 * buffer.
 */
#include "core/graphics/image_inner.h"

#include "core/base/fatal.h"

#include <cstddef>
#include <span>

namespace korva {

namespace detail {

// NineSliceImage contains an ImageInner, which itself can hold a NineSliceHandle; keeping the
// image behind a pointer to this box breaks that cycle of sizes.
struct NineSliceBox {
    std::uint32_t count;
    NineSliceImage image;
};

} // namespace detail

NineSliceHandle NineSliceHandle::make(NineSliceImage image) {
    // The initial count of 1 belongs to the handle returned here.
    return NineSliceHandle(new detail::NineSliceBox{1, std::move(image)});
}

// The declared copy operations suppress the implicit move ones, so moving a handle copies it too.
// box_ is therefore never null, and the destructor relies on that.
NineSliceHandle::NineSliceHandle(const NineSliceHandle& other)
    : box_(other.box_) {
    ++box_->count;
}

NineSliceHandle& NineSliceHandle::operator=(const NineSliceHandle& other) {
    // The copy takes its count before the old box is let go, so self-assignment cannot free the
    // box; the old box's count drops when copy is destroyed.
    NineSliceHandle copy(other);
    std::swap(box_, copy.box_);
    return *this;
}

NineSliceHandle::~NineSliceHandle() {
    if (--box_->count == 0) {
        delete box_;
    }
}

const NineSliceImage& NineSliceHandle::operator*() const {
    return box_->image;
}

bool operator==(const NineSliceHandle& a, const NineSliceHandle& b) {
    // Handles to one box are equal without looking inside; otherwise the wrapped images and the
    // edges are compared by value.
    return a.box_ == b.box_ || (a->inner == b->inner && a->edges == b->edges);
}

ImageInner ImageInner::embedded(SharedImageBuffer buffer, std::optional<ImageCacheKey> cache_key) {
    return ImageInner(Storage(std::in_place_index<1>, EmbeddedImage{cache_key, std::move(buffer)}));
}

ImageInner ImageInner::static_textures(const StaticTextures& textures) {
    // Only the address is kept, so the descriptor must outlive every image made from it and every
    // copy of those.
    return ImageInner(Storage(std::in_place_index<2>, &textures));
}

ImageInner ImageInner::backend_storage(OpaqueImage storage) {
    return ImageInner(Storage(std::in_place_index<3>, std::move(storage)));
}

ImageInner ImageInner::borrowed_texture(BorrowedTexture texture) {
    return ImageInner(Storage(std::in_place_index<4>, texture));
}

ImageInner ImageInner::nine_slice(const ImageInner& image, NineSliceEdges edges) {
    const NineSliceImage* existing = image.as_nine_slice();
    // Unwrapping here keeps nine-slice images from nesting, so the calls that pass on to the inner
    // image go one level deep. The new box gets its own copy of inner, which lets a caller assign
    // the result over the image it passed in.
    const ImageInner& inner = existing ? existing->inner : image;
    return ImageInner(
        Storage(std::in_place_index<5>, NineSliceHandle::make(NineSliceImage{inner, edges})));
}

ImageInnerKind ImageInner::kind() const {
    // Indexed by position in Storage, not by enumerator value: index 2 is StaticTextures, whose
    // value is 3. The assertion checks only the length, so a change to the order of the variant's
    // alternatives must be repeated here.
    constexpr ImageInnerKind kinds[] = {
        ImageInnerKind::None,
        ImageInnerKind::EmbeddedImage,
        ImageInnerKind::StaticTextures,
        ImageInnerKind::BackendStorage,
        ImageInnerKind::BorrowedTexture,
        ImageInnerKind::NineSlice,
    };
    static_assert(std::size(kinds) == std::variant_size_v<Storage>);
    return kinds[storage_.index()];
}

const NineSliceImage* ImageInner::as_nine_slice() const {
    const auto* handle = std::get_if<5>(&storage_);
    // The first star yields the handle, the second calls its operator* for the boxed image.
    return handle ? &**handle : nullptr;
}

PhysicalSizeU32 ImageInner::size() const {
    switch (kind()) {
    case ImageInnerKind::None:
        return {};
    case ImageInnerKind::EmbeddedImage:
        return as_embedded()->buffer.size();
    case ImageInnerKind::StaticTextures:
        return as_static_textures()->size;
    case ImageInnerKind::BackendStorage: {
        const OpaqueImage& storage = *as_backend_storage();
        return storage.vtable()->size(storage.borrow());
    }
    case ImageInnerKind::BorrowedTexture:
        return as_borrowed_texture()->size;
    case ImageInnerKind::NineSlice:
        return as_nine_slice()->inner.size();
    }
    return {};
}

std::optional<ImageCacheKey> ImageCacheKey::for_image(const ImageInner& image) {
    switch (image.kind()) {
    case ImageInnerKind::None:
    case ImageInnerKind::BorrowedTexture:
        return std::nullopt;
    case ImageInnerKind::EmbeddedImage:
        // May be none: an embedded image has a key only if one was given when it was made.
        return image.as_embedded()->cache_key;
    case ImageInnerKind::StaticTextures:
        // Two descriptors that point at the same pixel data get the same key.
        return ImageCacheKey::embedded_data(
            reinterpret_cast<std::uintptr_t>(image.as_static_textures()->data.ptr));
    case ImageInnerKind::BackendStorage: {
        const OpaqueImage& storage = *image.as_backend_storage();
        return storage.vtable()->cache_key(storage.borrow());
    }
    case ImageInnerKind::NineSlice:
        // The edges do not enter the key, so one image wrapped with different edges shares a
        // single entry.
        return for_image(image.as_nine_slice()->inner);
    }
    return std::nullopt;
}

bool operator==(const ImageInner& a, const ImageInner& b) {
    // Equal kinds guarantee that the accessors below return non-null for both sides.
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case ImageInnerKind::None:
        return true;
    case ImageInnerKind::EmbeddedImage:
        return *a.as_embedded() == *b.as_embedded();
    case ImageInnerKind::StaticTextures:
        // Compares the descriptors themselves, so images at different descriptor addresses can
        // still be equal.
        return *a.as_static_textures() == *b.as_static_textures();
    case ImageInnerKind::BackendStorage:
        return a.as_backend_storage()->borrow() == b.as_backend_storage()->borrow();
    case ImageInnerKind::BorrowedTexture:
        return *a.as_borrowed_texture() == *b.as_borrowed_texture();
    case ImageInnerKind::NineSlice:
        // Goes through the handles because NineSliceImage has no equality of its own, and theirs
        // has the shortcut for a shared box.
        return *std::get_if<5>(&a.storage_) == *std::get_if<5>(&b.storage_);
    }
    return false;
}

namespace {

std::uint8_t premultiply(std::uint8_t channel, std::uint8_t alpha) {
    // The product is computed as int, at most 65025, and the division rounds down: 200 at alpha
    // 128 gives 100. Alpha 255 leaves the channel unchanged.
    return static_cast<std::uint8_t>(channel * alpha / 255);
}

Rgba8Pixel premultiplied_pixel(TexturePixelFormat format, Color color, const std::uint8_t* p) {
    switch (format) {
    case TexturePixelFormat::Rgb:
        return {p[0], p[1], p[2], 255};
    case TexturePixelFormat::Rgba:
        return {premultiply(p[0], p[3]), premultiply(p[1], p[3]), premultiply(p[2], p[3]), p[3]};
    case TexturePixelFormat::RgbaPremultiplied:
        return {p[0], p[1], p[2], p[3]};
    case TexturePixelFormat::AlphaMap:
        // The single byte serves as alpha, and the texture's colour is scaled by it.
        return {premultiply(color.red, p[0]), premultiply(color.green, p[0]),
                premultiply(color.blue, p[0]), p[0]};
    case TexturePixelFormat::SignedDistanceField:
        break;
    }
    fatal("not yet implemented: converting from a signed distance field to an image");
}

// The texture's pixels, checked against the descriptor's data.
std::span<const std::uint8_t> texture_bytes(const StaticTextures& textures,
                                            const StaticTexture& texture) {
    const std::span<const std::uint8_t> data = textures.data.as_slice();
    const std::size_t end = std::size_t{texture.index} + texture.data_length();
    // An index equal to the data's size passes when the texture has no bytes, and gives an empty
    // span.
    if (texture.index > data.size() || end > data.size()) [[unlikely]] {
        fatal_fmt("range end index ", end, " out of range for slice of length ", data.size());
    }
    return data.subspan(texture.index, texture.data_length());
}

// Pixels that fall outside the buffer (a texture rectangle beyond the presented size) are left
// out rather than written past the buffer.
void expand_texture(const StaticTextures& textures, const StaticTexture& texture,
                    SharedPixelBuffer<Rgba8Pixel>& buffer) {
    // Checked up front because premultiplied_pixel fails only when it is called, which a texture
    // wholly outside the buffer would never cause.
    if (texture.format == TexturePixelFormat::SignedDistanceField) {
        fatal("not yet implemented: converting from a signed distance field to an image");
    }
    // A negative extent counts as 0, so the loops do not run. The 64-bit signed type keeps origin
    // plus row from overflowing and lets negative positions compare correctly with the buffer's
    // unsigned size.
    const std::int64_t width = texture.rect.size.width > 0 ? texture.rect.size.width : 0;
    const std::int64_t height = texture.rect.size.height > 0 ? texture.rect.size.height : 0;
    const std::span<const std::uint8_t> bytes = texture_bytes(textures, texture);
    const std::size_t bpp = bytes_per_pixel(texture.format);
    const std::span<Rgba8Pixel> pixels = buffer.make_mut_slice();
    const std::int64_t buffer_width = buffer.width();
    const std::int64_t buffer_height = buffer.height();
    for (std::int64_t row = 0; row < height; ++row) {
        const std::int64_t y = texture.rect.origin.y + row;
        if (y < 0 || y >= buffer_height) {
            continue;
        }
        for (std::int64_t column = 0; column < width; ++column) {
            const std::int64_t x = texture.rect.origin.x + column;
            if (x < 0 || x >= buffer_width) {
                continue;
            }
            // The source index uses the texture's full width, clipped columns included, so
            // clipping does not shift the rest. In an Rgb texture 4 pixels wide, row 1, column 2
            // starts at byte 18.
            const std::size_t source = static_cast<std::size_t>(row * width + column) * bpp;
            pixels[static_cast<std::size_t>(y * buffer_width + x)] =
                premultiplied_pixel(texture.format, texture.color, &bytes[source]);
        }
    }
}

SharedImageBuffer expand_static_textures(const StaticTextures& textures) {
    SharedPixelBuffer<Rgba8Pixel> buffer(textures.size.width, textures.size.height);
    // Pixels are stored, not blended, so where textures overlap the later one in the array wins.
    for (const StaticTexture& texture : textures.textures.as_slice()) {
        expand_texture(textures, texture, buffer);
    }
    return SharedImageBuffer::rgba8_premultiplied(std::move(buffer));
}

} // namespace

std::optional<SharedImageBuffer> ImageInner::render_to_buffer(PhysicalSizeU32 target_size) const {
    switch (kind()) {
    case ImageInnerKind::NineSlice:
        // The edges are not part of the returned buffer; a caller that needs them has to read them
        // from as_nine_slice.
        return as_nine_slice()->inner.render_to_buffer(target_size);
    case ImageInnerKind::EmbeddedImage:
        return as_embedded()->buffer;
    case ImageInnerKind::StaticTextures:
        return expand_static_textures(*as_static_textures());
    case ImageInnerKind::None:
    case ImageInnerKind::BackendStorage:
    case ImageInnerKind::BorrowedTexture:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace korva
