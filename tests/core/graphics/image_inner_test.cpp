/*
 * Checks the kinds of content an ImageInner can hold: how each one is turned into pixels, which
 * cache key it has and when two are equal. Static textures are converted to premultiplied RGBA and
 * placed in a transparent buffer, embedded images hand back their own pixels, and a nine-slice
 * passes the request to the image inside it. An empty image and a borrowed texture have neither
 * pixels nor a key. Backend storage is reached through a function table, for which a small fake
 * type stands in.
 */
#include "core/graphics/image_inner.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// One 2 × 1 texture at (1, 1) inside a 4 × 3 image, so the expanded buffer shows where each
// row lands and that the pixels around it stay transparent.
struct TwoPixelImage {
    StaticTexture texture;
    StaticTextures descriptor;

    // The descriptor points at the texture member of this same object and at the caller's pixels.
    // A copy of the object would still refer to the original's texture, and the pixel array has to
    // outlive both.
    TwoPixelImage(TexturePixelFormat format, const std::uint8_t* pixels, std::size_t length,
                  Color color = {})
        : texture{{{1, 1}, {2, 1}}, format, color, 0}
        , descriptor{{4, 3}, {4, 3}, {pixels, static_cast<std::uint32_t>(length)}, {&texture, 1}} {}

    // The returned span points into the buffer member, so it is valid while this object lives and
    // until the next render() call. A temporary image lasts to the end of the full expression,
    // which is long enough for the calls below.
    std::span<const Rgba8Pixel> render() const {
        buffer = ImageInner::static_textures(descriptor).render_to_buffer({4, 3});
        EXPECT_TRUE(buffer.has_value());
        EXPECT_EQ(buffer->kind(), SharedImageBufferKind::Rgba8Premultiplied);
        return buffer->as_rgba8_premultiplied()->as_slice();
    }

    // Mutable because the const render() has to store its result somewhere that outlives the call.
    mutable std::optional<SharedImageBuffer> buffer;
};

// Row 1 of a buffer 4 wide starts at index 4, and the texture begins at column 1, so its pixels
// land at 1 × 4 + 1 = 5 and 6. The other ten must stay transparent.
void expect_only_row_one(std::span<const Rgba8Pixel> pixels, Rgba8Pixel first, Rgba8Pixel second) {
    ASSERT_EQ(pixels.size(), 12u);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE(i);
        const Rgba8Pixel expected = i == 5 ? first : i == 6 ? second : Rgba8Pixel{};
        EXPECT_EQ(pixels[i], expected);
    }
}

TEST(ImageInnerTest, RenderToBufferConvertsEachFormat) {
    // This format has no alpha, so the result is opaque.
    const std::uint8_t rgb[] = {10, 20, 30, 40, 50, 60};
    expect_only_row_one(TwoPixelImage(TexturePixelFormat::Rgb, rgb, sizeof rgb).render(),
                        {10, 20, 30, 255}, {40, 50, 60, 255});

    const std::uint8_t rgba[] = {255, 128, 10, 128, 200, 100, 50, 0};
    // 255 × 128 / 255 = 128, 128 × 128 / 255 = 64.25 → 64, 10 × 128 / 255 = 5.02 → 5
    expect_only_row_one(TwoPixelImage(TexturePixelFormat::Rgba, rgba, sizeof rgba).render(),
                        {128, 64, 5, 128}, {0, 0, 0, 0});

    // These values are already premultiplied and must come through unchanged; multiplying again
    // would darken them.
    const std::uint8_t premultiplied[] = {1, 2, 3, 4, 5, 6, 7, 8};
    expect_only_row_one(
        TwoPixelImage(TexturePixelFormat::RgbaPremultiplied, premultiplied, sizeof premultiplied)
            .render(),
        {1, 2, 3, 4}, {5, 6, 7, 8});

    // An alpha map takes its colour from the texture. Coverage 51 is 51 / 255 = 0.2, so 255, 100,
    // 0 becomes 51, 20, 0 with alpha 51.
    const std::uint8_t coverage[] = {255, 51};
    expect_only_row_one(TwoPixelImage(TexturePixelFormat::AlphaMap, coverage, sizeof coverage,
                                      Color::from_rgb_u8(255, 100, 0))
                            .render(),
                        {255, 100, 0, 255}, {51, 20, 0, 51});
}

TEST(ImageInnerTest, TexturesBeyondThePresentedSizeAreClipped) {
    const std::uint8_t rgb[] = {1, 1, 1, 2, 2, 2};
    TwoPixelImage image(TexturePixelFormat::Rgb, rgb, sizeof rgb);
    // The first pixel lands at 2 × 4 + 3 = 11, the last index of the 12. The second would be index
    // 12, outside the buffer, so without clipping it would be written past the end.
    image.texture.rect.origin = {3, 2}; // the second pixel would land past the row's end
    const std::span<const Rgba8Pixel> pixels = image.render();
    EXPECT_EQ(pixels[11], (Rgba8Pixel{1, 1, 1, 255}));
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(pixels[i], Rgba8Pixel{});
    }
}

TEST(ImageInnerTest, RenderToBufferOfOtherKinds) {
    const SharedImageBuffer pixels = SharedImageBuffer::rgb8(SharedPixelBuffer<Rgb8Pixel>(2, 2));
    const ImageInner embedded = ImageInner::embedded(pixels);
    EXPECT_EQ(embedded.render_to_buffer({2, 2}), pixels);
    // The edges do not affect the pixels: the result is that of the wrapped image.
    EXPECT_EQ(ImageInner::nine_slice(embedded, {1, 1, 1, 1}).render_to_buffer({2, 2}), pixels);
    EXPECT_EQ(ImageInner().render_to_buffer({2, 2}), std::nullopt);
    EXPECT_EQ(ImageInner::borrowed_texture({1, {2, 2}}).render_to_buffer({2, 2}), std::nullopt);
}

TEST(ImageInnerDeathTest, DistanceFieldsCannotBeRendered) {
    const std::uint8_t distances[] = {0, 0, 0};
    const TwoPixelImage image(TexturePixelFormat::SignedDistanceField, distances, sizeof distances);
    EXPECT_DEATH((void)image.render(),
                 "^not yet implemented: converting from a signed distance field to an image\n$");
}

TEST(ImageInnerDeathTest, TexturePixelsMustLieInsideTheData) {
    const std::uint8_t rgb[] = {1, 2, 3, 4, 5};
    // Two RGB pixels need 2 × 3 = 6 bytes but only 5 are given, so the read must stop the program
    // instead of running past the array.
    const TwoPixelImage image(TexturePixelFormat::Rgb, rgb, sizeof rgb);
    EXPECT_DEATH((void)image.render(), "^range end index 6 out of range for slice of length 5\n$");
}

TEST(ImageInnerTest, CacheKeys) {
    const std::uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
    const TwoPixelImage image(TexturePixelFormat::Rgb, rgb, sizeof rgb);
    const ImageInner textures = ImageInner::static_textures(image.descriptor);
    // The key of static textures comes from the address of their pixel data, so descriptors that
    // use the same data share a cache entry.
    const auto data_key = ImageCacheKey::embedded_data(reinterpret_cast<std::uintptr_t>(rgb));
    EXPECT_EQ(ImageCacheKey::for_image(textures), data_key);
    // A nine-slice has the key of its inner image, since the edges do not change the pixels to be
    // cached.
    EXPECT_EQ(ImageCacheKey::for_image(ImageInner::nine_slice(textures, {1, 0, 0, 0})), data_key);
    EXPECT_EQ(ImageCacheKey::for_image(ImageInner()), std::nullopt);
    EXPECT_EQ(ImageCacheKey::for_image(ImageInner::borrowed_texture({1, {1, 1}})), std::nullopt);
    // Embedded pixels use the key stored with them; an address plays no part.
    const auto stored = ImageCacheKey::embedded_data(42);
    EXPECT_EQ(ImageCacheKey::for_image(ImageInner::embedded(
                  SharedImageBuffer::rgb8(SharedPixelBuffer<Rgb8Pixel>(1, 1)), stored)),
              stored);
}

// Supplies the two functions the image table calls, with fixed answers that are easy to recognise
// in the results.
struct FakeBackendImage {
    PhysicalSizeU32 size() const { return {64, 32}; }
    std::optional<ImageCacheKey> cache_key() const { return ImageCacheKey::embedded_data(7); }
};

TEST(ImageInnerTest, BackendStorageAnswersThroughItsTable) {
    const OpaqueImage storage = VRc<OpaqueImageVTable, FakeBackendImage>::make();
    const ImageInner image = ImageInner::backend_storage(storage);
    EXPECT_EQ(image.kind(), ImageInnerKind::BackendStorage);
    EXPECT_EQ(image.size(), (PhysicalSizeU32{64, 32}));
    EXPECT_EQ(ImageCacheKey::for_image(image), ImageCacheKey::embedded_data(7));
    // Storage is compared by identity: the same handle is equal, while a second object made from
    // the same type, with the same size and key, is not.
    EXPECT_EQ(image, ImageInner::backend_storage(storage));
    EXPECT_NE(image, ImageInner::backend_storage(VRc<OpaqueImageVTable, FakeBackendImage>::make()));
}

TEST(ImageInnerTest, EmbeddedImagesCompareKeyAndPixels) {
    const auto pixels = SharedImageBuffer::rgba8(SharedPixelBuffer<Rgba8Pixel>(2, 2));
    const auto key = ImageCacheKey::embedded_data(1);
    EXPECT_EQ(ImageInner::embedded(pixels, key), ImageInner::embedded(pixels, key));
    EXPECT_NE(ImageInner::embedded(pixels, key), ImageInner::embedded(pixels));
    // Both buffers are freshly made 2 × 2 images without a key, so the premultiplied format is the
    // one thing that tells them apart.
    EXPECT_NE(ImageInner::embedded(pixels),
              ImageInner::embedded(
                  SharedImageBuffer::rgba8_premultiplied(SharedPixelBuffer<Rgba8Pixel>(2, 2))));
}

} // namespace
} // namespace korva
