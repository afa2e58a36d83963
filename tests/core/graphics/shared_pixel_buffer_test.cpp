/*
 * Checks SharedPixelBuffer, a pixel array with a width and height whose copies share storage until
 * one of them is written to. Buffers are made either from a size, which gives transparent pixels,
 * or by copying raw bytes, whose count must match the size exactly.
 */
#include "core/graphics/shared_pixel_buffer.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

TEST(SharedPixelBufferTest, CloneFromSliceCopiesThePixels) {
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight bytes make 2 × 1 pixels of four bytes each.
    const auto buffer = SharedPixelBuffer<Rgba8Pixel>::clone_from_slice(bytes, 2, 1);
    EXPECT_EQ(buffer.size(), (PhysicalSizeU32{2, 1}));
    ASSERT_EQ(buffer.as_slice().size(), 2u);
    EXPECT_EQ(buffer.as_slice()[0], (Rgba8Pixel{1, 2, 3, 4}));
    EXPECT_EQ(buffer.as_slice()[1], (Rgba8Pixel{5, 6, 7, 8}));
    // A different address shows that the buffer does not depend on the caller's array.
    EXPECT_NE(buffer.as_bytes().data(), bytes);
}

TEST(SharedPixelBufferTest, NewBufferIsTransparentAndCopiesDetachOnWrite) {
    SharedPixelBuffer<Rgba8Pixel> a(3, 2);
    for (const Rgba8Pixel& p : a.as_slice()) {
        EXPECT_EQ(p, Rgba8Pixel{});
    }
    SharedPixelBuffer<Rgba8Pixel> b = a;
    // Asking for mutable access gives b its own pixels first; without that step the write would
    // also change a.
    b.make_mut_slice()[0] = {9, 9, 9, 9};
    EXPECT_EQ(a.as_slice()[0], Rgba8Pixel{});
    EXPECT_NE(a, b);
}

TEST(SharedPixelBufferDeathTest, CloneFromSliceNeedsExactlyTheRequestedPixels) {
    // 3 × 2 pixels need 24 bytes. Both 20 and 25 must be refused, so surplus bytes are not
    // silently ignored.
    const std::vector<std::uint8_t> one_pixel_short(4 * 3 * 2 - 4);
    EXPECT_DEATH(SharedPixelBuffer<Rgba8Pixel>::clone_from_slice(one_pixel_short, 3, 2),
                 "^SharedPixelBuffer::clone_from_slice: the slice does not cover the requested "
                 "3x2 pixels\n$");
    const std::vector<std::uint8_t> one_byte_long(4 * 3 * 2 + 1);
    EXPECT_DEATH(SharedPixelBuffer<Rgba8Pixel>::clone_from_slice(one_byte_long, 3, 2),
                 "^SharedPixelBuffer::clone_from_slice: the slice does not cover the requested "
                 "3x2 pixels\n$");
}

} // namespace
} // namespace korva
