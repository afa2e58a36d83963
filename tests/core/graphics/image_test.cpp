/*
 * Checks Image, the outer type around ImageInner: its size for each kind of content, the
 * nine-slice wrapping, equality and the cost of copying. Most tests share one static icon whose
 * descriptor refers to constant data. set_nine_slice_edges() changes the image in place, which is
 * why tests that need the earlier state copy it first.
 */
#include "core/base/allocator.h"
#include "core/graphics/image.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// A 20 × 20 icon whose one texture covers 18 × 19 pixels at (1, 0), like the side-bar icons.
const std::uint8_t icon_pixels[18 * 19] = {};
const StaticTexture icon_texture{
    {{1, 0}, {18, 19}}, TexturePixelFormat::AlphaMap, Color::from_rgb_u8(255, 255, 255), 0};
const StaticTextures icon{
    {20, 20}, {20, 20}, {icon_pixels, sizeof icon_pixels}, {&icon_texture, 1}};

TEST(ImageTest, SizeOfEachKind) {
    EXPECT_EQ(Image().size(), (PhysicalSizeU32{0, 0}));
    EXPECT_EQ(Image::from_static_textures(icon).size(), (PhysicalSizeU32{20, 20}));
    EXPECT_EQ(Image::from_rgba8(SharedPixelBuffer<Rgba8Pixel>(3, 5)).size(),
              (PhysicalSizeU32{3, 5}));
    // The bottom-left origin tells how rows are ordered and must not affect the size.
    EXPECT_EQ(Image(ImageInner::borrowed_texture({7, {30, 40}, BorrowedTextureOrigin::BottomLeft}))
                  .size(),
              (PhysicalSizeU32{30, 40}));
}

TEST(ImageTest, AnImageWithoutTexturesHasItsDescriptorSize) {
    // The size comes from the descriptor, not from the textures' extent, so null data with a
    // length of zero is acceptable. Rendering then yields a fully transparent buffer.
    const StaticTextures empty{{12, 8}, {12, 8}, {nullptr, 0}, {nullptr, 0}};
    const Image image = Image::from_static_textures(empty);
    EXPECT_EQ(image.size(), (PhysicalSizeU32{12, 8}));
    const auto buffer = image.inner().render_to_buffer({12, 8});
    ASSERT_TRUE(buffer.has_value());
    for (const Rgba8Pixel& p : buffer->as_rgba8_premultiplied()->as_slice()) {
        EXPECT_EQ(p, Rgba8Pixel{});
    }
}

TEST(ImageTest, NineSliceEdgesOfZeroLeaveTheImageUntouched) {
    Image image = Image::from_static_textures(icon);
    const Image before = image;
    // Four zero edges would slice nothing, so the image must stay unwrapped and keep its kind.
    image.set_nine_slice_edges(0, 0, 0, 0);
    EXPECT_EQ(image.inner().kind(), ImageInnerKind::StaticTextures);
    EXPECT_EQ(image, before);
}

TEST(ImageTest, NineSliceEdgesWrapOnceAndKeepTheSize) {
    Image image = Image::from_static_textures(icon);
    image.set_nine_slice_edges(1, 2, 3, 4);
    ASSERT_EQ(image.inner().kind(), ImageInnerKind::NineSlice);
    EXPECT_EQ(image.size(), (PhysicalSizeU32{20, 20}));
    // The edges are given in the order top, right, bottom, left, and four different values reveal
    // any swap.
    EXPECT_EQ(image.inner().as_nine_slice()->edges, (NineSliceEdges{1, 2, 3, 4}));

    // The second call starts from an image that is already sliced.
    image.set_nine_slice_edges(5, 6, 7, 8);
    const NineSliceImage* slice = image.inner().as_nine_slice();
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(slice->edges, (NineSliceEdges{5, 6, 7, 8}));
    EXPECT_EQ(slice->inner.kind(), ImageInnerKind::StaticTextures); // replaced, not nested
}

TEST(ImageTest, EqualityComparesTheReferencedData) {
    Image a = Image::from_static_textures(icon);
    // Another descriptor object at another address, but with the same pointers and sizes inside.
    StaticTextures same_fields = icon;
    EXPECT_EQ(a, Image::from_static_textures(same_fields));
    EXPECT_NE(a, Image());
    Image sliced = a;
    sliced.set_nine_slice_edges(1, 1, 1, 1);
    Image sliced_again = a;
    sliced_again.set_nine_slice_edges(1, 1, 1, 1);
    EXPECT_NE(a, sliced);
    EXPECT_EQ(sliced, sliced_again);
    sliced_again.set_nine_slice_edges(1, 1, 1, 2);
    EXPECT_NE(sliced, sliced_again);
}

TEST(ImageTest, StaticTextureImagesOwnNothing) {
    // Created before the image, so it counts construction as well as the copy. Both only refer to
    // the static descriptor and must not touch the heap.
    const AllocationCounter counter;
    const Image image = Image::from_static_textures(icon);
    const Image copy = image;
    EXPECT_EQ(copy.size(), (PhysicalSizeU32{20, 20}));
    EXPECT_EQ(counter.allocations(), 0u);
}

} // namespace
} // namespace korva
