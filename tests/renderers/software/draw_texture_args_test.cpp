/*
 * Checks how a texture, a destination and a clip become one scene texture command. The command
 * holds the visible rectangle, the steps through the source in 1/256 pixel and the start offsets
 * in 1/16 pixel. The tests start from an unscaled texture and add scaling, quarter turns, clipping
 * and tiling in turn, then look at the cases where no command is made. The last ones cover where
 * the pixel data comes from and what happens when it is too short.
 */
#include "renderers/software/draw_texture_args.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

// The size is exactly 40 x 20 pixels at 3 bytes each, 2400 bytes. It lives at namespace scope so
// that the arguments built from it can keep pointing at it.
const std::vector<std::uint8_t> pixels(40 * 20 * 3, 0x80);

// The three numbers after the format are the stride in pixels, the width and the height. The
// rotation counts quarter turns.
DrawTextureArgs args_of(std::uint8_t rotation = 0) {
    return {.source = {pixels, TexturePixelFormat::Rgb, 40, 40, 20}, .rotation = rotation};
}

// A clip large enough not to cut the destinations it is used with, so those tests see the scaling
// alone.
const PhysicalRectI16 everything{{-1000, -1000}, {3000, 3000}};

TEST(DrawTextureArgsTest, AnUnscaledTextureStepsOnePixelAtATime) {
    const auto command = make_scene_texture(args_of(), {{10, 10}, {40, 20}}, everything);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->rect, (PhysicalRectI16{{10, 10}, {40, 20}}));
    // Steps are 8.8 fixed point: 256 is one source pixel for each destination pixel.
    EXPECT_EQ(command->texture.extra.dx, 256);
    EXPECT_EQ(command->texture.extra.dy, 256);
    EXPECT_EQ(command->texture.extra.off_x, 0);
    EXPECT_EQ(command->texture.extra.off_y, 0);
    EXPECT_EQ(command->texture.source_width, 40);
    EXPECT_EQ(command->texture.pixel_stride, 40);
}

TEST(DrawTextureArgsTest, ScalingSetsTheStepsAlongTheSourceAxes) {
    const auto doubled = make_scene_texture(args_of(), {{0, 0}, {80, 10}}, everything);
    ASSERT_TRUE(doubled);
    // 40 source pixels over 80 give half a pixel a step, 0.5 * 256 = 128. 20 source rows over 10
    // give two rows a step, 2 * 256 = 512.
    EXPECT_EQ(doubled->texture.extra.dx, 128);
    EXPECT_EQ(doubled->texture.extra.dy, 512);
    // A quarter turn lays the source's width along the buffer's height.
    const auto turned = make_scene_texture(args_of(1), {{0, 0}, {10, 80}}, everything);
    ASSERT_TRUE(turned);
    // The steps are named after the source's axes and not the buffer's: the width of 40 runs along
    // the height of 80, and the height of 20 along the width of 10. The numbers therefore match
    // the unturned case.
    EXPECT_EQ(turned->texture.extra.dx, 128);
    EXPECT_EQ(turned->texture.extra.dy, 512);
}

// The clip cuts 4 pixels on the left and 2 on the top of a doubled texture: the start offsets
// are the clipped amounts in source pixels (1/16 pixel), taken from the sides where the
// source's first column and row lie after the rotation.
TEST(DrawTextureArgsTest, ClippedAmountsBecomeStartOffsets) {
    // The offsets are written as destination pixels times 8, because at double size one
    // destination pixel is half a source pixel, or 8 sixteenths. Four clipped pixels are 2 source
    // pixels, stored as 32. With rotation 2 the source starts at the bottom right, so a clip
    // ending at 76 of 80 and 38 of 40 gives the same offsets. With rotation 1 the first row lies
    // on the right, so cutting 2 pixels on the left leaves off_y at 0.
    struct Case {
        std::uint8_t rotation;
        PhysicalRectI16 clip;
        std::uint16_t off_x;
        std::uint16_t off_y;
    };
    // Destination 80 x 40 (rotations 0, 2) or 40 x 80 (1, 3), at the origin.
    const Case cases[] = {
        {0, {{4, 2}, {1000, 1000}}, 4 * 8, 2 * 8}, {2, {{0, 0}, {76, 38}}, 4 * 8, 2 * 8},
        {1, {{2, 4}, {1000, 1000}}, 4 * 8, 0},     {1, {{0, 0}, {38, 1000}}, 0, 2 * 8},
        {3, {{0, 0}, {1000, 76}}, 4 * 8, 0},       {3, {{2, 0}, {1000, 1000}}, 0, 2 * 8},
    };
    for (const Case& c : cases) {
        // An odd number of quarter turns swaps the sides of the destination, which keeps the scale
        // at two in both directions.
        const PhysicalRectI16 destination = (c.rotation & 1) ? PhysicalRectI16{{0, 0}, {40, 80}}
                                                             : PhysicalRectI16{{0, 0}, {80, 40}};
        const auto command = make_scene_texture(args_of(c.rotation), destination, c.clip);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->texture.extra.off_x, c.off_x) << int(c.rotation);
        EXPECT_EQ(command->texture.extra.off_y, c.off_y) << int(c.rotation);
    }
}

// An empty result tells the caller to draw nothing. It covers an empty intersection with the clip
// as well as steps and offsets too large for their 16 bits.
TEST(DrawTextureArgsTest, NothingIsDrawnBeyondTheFixedPointLimits) {
    // Clipped away entirely.
    EXPECT_FALSE(make_scene_texture(args_of(), {{0, 0}, {40, 20}}, {{50, 50}, {10, 10}}));
    // Shrunk to one pixel in 256 or less.
    EXPECT_FALSE(make_scene_texture({.source = {pixels, TexturePixelFormat::Rgb, 400, 400, 2}},
                                    {{0, 0}, {1, 1}}, everything));
    // A start 4096 source pixels in: the offset does not fit 1/16 pixel in 16 bits.
    const std::vector<std::uint8_t> wide(5000 * 3, 0);
    // 5000 pixels in a single row, drawn at their own size, so each pixel clipped on the left
    // moves the start by one source pixel.
    const DrawTextureArgs long_strip{.source = {wide, TexturePixelFormat::Rgb, 5000, 5000, 1}};
    // 4096 * 16 = 65536 is one more than 16 bits can hold.
    EXPECT_FALSE(make_scene_texture(long_strip, {{-4096, 0}, {5000, 1}}, {{0, 0}, {10, 1}}));
    // One pixel less gives 4095 * 16 = 65520, which still fits.
    EXPECT_TRUE(make_scene_texture(long_strip, {{-4095, 0}, {5000, 1}}, {{0, 0}, {10, 1}}));
}

// With tiling the step comes from the given scale and not from the sizes of source and
// destination: 0.5 gives 128 although the destination is 300 wide.
TEST(DrawTextureArgsTest, TilesStepByTheirScaleAndStartInTheFirstTile) {
    DrawTextureArgs tiled = args_of();
    tiled.tiling = TextureTiling{.source_per_destination_x = 0.5f,
                                 .source_per_destination_y = 1,
                                 .offset_x = 45,
                                 .offset_y = 3};
    const auto command = make_scene_texture(tiled, {{0, 0}, {300, 100}}, {{10, 0}, {100, 100}});
    ASSERT_TRUE(command);
    EXPECT_EQ(command->texture.extra.dx, 128);
    EXPECT_EQ(command->texture.extra.dy, 256);
    // The 10 clipped pixels are worth 8 sixteenths each, 80 in all. The offset of 45 passes one
    // whole tile of 40 and leaves 5 source pixels, another 80. The sum of 160 is below the tile's
    // 640, so the start is 10 pixels into the first tile.
    EXPECT_EQ(command->texture.extra.off_x, (10 * 8 + 5 * 16) % (40 * 16));
    // Nothing is clipped at the top, so only the tile's own offset of 3 rows counts.
    EXPECT_EQ(command->texture.extra.off_y, 3 * 16);
}

// The texture covers only part of its image, and its index says where its bytes start in the data
// that the image's textures share.
TEST(DrawTextureArgsTest, StaticTexturesGiveTheirOwnPixels) {
    static const std::uint8_t data[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static const StaticTexture textures[] = {
        {.rect = {{1, 0}, {2, 2}}, .format = TexturePixelFormat::AlphaMap, .index = 3}};
    const StaticTextures image{.size = {4, 2},
                               .source_size = {4, 2},
                               .data = Slice<std::uint8_t>::from_slice(data, 10),
                               .textures = Slice<StaticTexture>::from_slice(textures, 1)};
    const TextureSource source = TextureSource::from_static_texture(image, textures[0]);
    // Comparing addresses shows that the source points into the static data and does not copy it.
    EXPECT_EQ(source.data.data(), data + 3);
    // 2 x 2 pixels at one byte each in an alpha map. Bytes after the texture's own are left out.
    EXPECT_EQ(source.data.size(), 4u);
    EXPECT_EQ(source.width, 2);
    // The stride is the texture's width of 2 and not the image's width of 4, because each texture
    // is stored without gaps.
    EXPECT_EQ(source.pixel_stride, 2);
    EXPECT_EQ(source.height, 2);
}

using DrawTextureArgsDeathTest = ::testing::Test;

// 2 x 2 pixels at 3 bytes need 12 bytes and only 5 are there. The length is checked both when the
// source is taken from a static texture and when a command is made from arguments filled in by
// hand.
TEST_F(DrawTextureArgsDeathTest, ShortTextureDataIsASliceError) {
    static const std::uint8_t data[] = {1, 2, 3, 4, 5};
    static const StaticTexture textures[] = {
        {.rect = {{0, 0}, {2, 2}}, .format = TexturePixelFormat::Rgb, .index = 0}};
    const StaticTextures image{.size = {2, 2},
                               .source_size = {2, 2},
                               .data = Slice<std::uint8_t>::from_slice(data, 5),
                               .textures = Slice<StaticTexture>::from_slice(textures, 1)};
    EXPECT_DEATH(TextureSource::from_static_texture(image, textures[0]),
                 "range end index 12 out of range for slice of length 5");
    const DrawTextureArgs short_args{.source = {data, TexturePixelFormat::Rgb, 2, 2, 2}};
    EXPECT_DEATH(make_scene_texture(short_args, {{0, 0}, {2, 2}}, everything),
                 "range end index 12 out of range for slice of length 5");
}

} // namespace
} // namespace korva
