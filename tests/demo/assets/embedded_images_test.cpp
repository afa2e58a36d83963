#include "demo/assets/embedded_images.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <gtest/gtest.h>

namespace korva {
namespace {

constexpr Color WHITE{255, 255, 255, 255};
constexpr Color NO_COLOR{};

// The panel's image list: size, texture rectangle, pixel format, alpha-map colour, bytes.
struct ListedImage {
    PhysicalSizeU32 size;
    PhysicalRectI32 rect;
    TexturePixelFormat format;
    Color color;
    std::size_t bytes;
};

constexpr ListedImage LISTED_IMAGES[] = {
    {{20, 20}, {{1, 0}, {18, 19}}, TexturePixelFormat::AlphaMap, WHITE, 342},
    {{20, 20}, {{3, 1}, {14, 19}}, TexturePixelFormat::RgbaPremultiplied, NO_COLOR, 1064},
    {{20, 20}, {{1, 0}, {18, 20}}, TexturePixelFormat::RgbaPremultiplied, NO_COLOR, 1440},
    {{104, 96}, {{0, 0}, {104, 96}}, TexturePixelFormat::Rgb, NO_COLOR, 29952},
    {{104, 95}, {{0, 0}, {104, 95}}, TexturePixelFormat::Rgb, NO_COLOR, 29640},
    {{20, 20}, {{3, 6}, {14, 9}}, TexturePixelFormat::RgbaPremultiplied, NO_COLOR, 504},
    {{166, 166}, {{0, 0}, {166, 166}}, TexturePixelFormat::Rgb, NO_COLOR, 82668},
    {{190, 72}, {{0, 0}, {190, 72}}, TexturePixelFormat::RgbaPremultiplied, NO_COLOR, 54720},
    {{20, 20}, {{2, 4}, {16, 12}}, TexturePixelFormat::AlphaMap, WHITE, 192},
    {{48, 48}, {{0, 0}, {48, 48}}, TexturePixelFormat::RgbaPremultiplied, NO_COLOR, 9216},
    {{24, 24}, {{3, 5}, {18, 14}}, TexturePixelFormat::AlphaMap, WHITE, 252},
    {{258, 74}, {{0, 0}, {258, 74}}, TexturePixelFormat::Rgb, NO_COLOR, 57276},
    {{168, 120}, {{0, 0}, {168, 120}}, TexturePixelFormat::Rgb, NO_COLOR, 60480},
};
static_assert(std::size(LISTED_IMAGES) == EMBEDDED_IMAGES.size());

const StaticTexture& only_texture(const StaticTextures& image) {
    EXPECT_EQ(image.textures.len, 1u);
    return image.textures.ptr[0];
}

TEST(EmbeddedImagesTest, RecordsMatchTheImageList) {
    for (std::size_t n = 0; n < EMBEDDED_IMAGES.size(); ++n) {
        SCOPED_TRACE("image " + std::to_string(n));
        const StaticTextures& image = *EMBEDDED_IMAGES[n];
        const ListedImage& listed = LISTED_IMAGES[n];
        EXPECT_EQ(image.size, listed.size);
        EXPECT_EQ(image.source_size, listed.size);
        const StaticTexture& texture = only_texture(image);
        EXPECT_EQ(texture.rect, listed.rect);
        EXPECT_EQ(texture.format, listed.format);
        EXPECT_EQ(texture.color, listed.color);
        EXPECT_EQ(texture.index, 0u);
        EXPECT_EQ(texture.data_length(), listed.bytes);
        EXPECT_EQ(image.data.len, listed.bytes);
    }
}

// The coverage of a pixel of a texture with alpha, at (column, row) of the texture.
std::uint8_t alpha_at(const StaticTextures& image, std::int32_t column, std::int32_t row) {
    const StaticTexture& texture = image.textures.ptr[0];
    const std::size_t pixel = static_cast<std::size_t>(row * texture.rect.size.width + column);
    const std::size_t bytes = bytes_per_pixel(texture.format);
    return image.data.ptr[pixel * bytes + bytes - 1];
}

struct Rgb {
    std::uint8_t red, green, blue;
    friend bool operator==(Rgb, Rgb) = default;
};

Rgb rgb_at(const StaticTextures& image, std::int32_t x, std::int32_t y) {
    const std::size_t pixel = static_cast<std::size_t>(y) * image.size.width + x;
    const std::uint8_t* p = image.data.ptr + pixel * 3;
    return {p[0], p[1], p[2]};
}

int largest_difference(Rgb a, Rgb b) {
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// A texture smaller than its image is cut to its artwork: the artwork touches every edge of
// the rectangle, so the cut neither loses nor wastes pixels.
TEST(EmbeddedImagesTest, CutTexturesTouchEveryEdgeOfTheirRectangle) {
    for (std::size_t n = 0; n < EMBEDDED_IMAGES.size(); ++n) {
        const StaticTextures& image = *EMBEDDED_IMAGES[n];
        const PhysicalRectI32 rect = image.textures.ptr[0].rect;
        if (rect == PhysicalRectI32::from_size({static_cast<std::int32_t>(image.size.width),
                                                static_cast<std::int32_t>(image.size.height)})) {
            continue;
        }
        SCOPED_TRACE("image " + std::to_string(n));
        const std::int32_t width = rect.size.width;
        const std::int32_t height = rect.size.height;
        auto row_visible = [&](std::int32_t row) {
            for (std::int32_t column = 0; column < width; ++column) {
                if (alpha_at(image, column, row) != 0) {
                    return true;
                }
            }
            return false;
        };
        auto column_visible = [&](std::int32_t column) {
            for (std::int32_t row = 0; row < height; ++row) {
                if (alpha_at(image, column, row) != 0) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(row_visible(0));
        EXPECT_TRUE(row_visible(height - 1));
        EXPECT_TRUE(column_visible(0));
        EXPECT_TRUE(column_visible(width - 1));
    }
}

// Opaque images have no transparent corners: where they are rounded, the corners show the
// colour of what lies around them, the page background or the popup's white.
TEST(EmbeddedImagesTest, OpaqueCornersShowTheSurroundingColour) {
    constexpr Rgb PAGE_BACKGROUND{0xf8, 0xfa, 0xfc};
    constexpr Rgb POPUP_BACKGROUND{0xff, 0xff, 0xff};
    const struct {
        std::size_t image;
        Rgb surrounding;
    } cases[] = {{3, PAGE_BACKGROUND},
                 {4, PAGE_BACKGROUND},
                 {6, POPUP_BACKGROUND},
                 {11, PAGE_BACKGROUND},
                 {12, PAGE_BACKGROUND}};
    for (const auto& c : cases) {
        SCOPED_TRACE("image " + std::to_string(c.image));
        const StaticTextures& image = *EMBEDDED_IMAGES[c.image];
        const auto right = static_cast<std::int32_t>(image.size.width) - 1;
        const auto bottom = static_cast<std::int32_t>(image.size.height) - 1;
        EXPECT_EQ(rgb_at(image, 0, 0), c.surrounding);
        EXPECT_EQ(rgb_at(image, right, 0), c.surrounding);
        EXPECT_EQ(rgb_at(image, 0, bottom), c.surrounding);
        EXPECT_EQ(rgb_at(image, right, bottom), c.surrounding);
    }
}

// The popup draws its shadow as a nine-slice image with edges 50, 50, 100, 100 (top, right,
// bottom, left) on white: the whole border is white, so no seam shows, and the stretched
// middle column and row keep their colour along the stretch (within one step of the display's
// five-bit channels), so stretching draws no bands.
TEST(EmbeddedImagesTest, PopupShadowStretchesWithoutSeams) {
    const StaticTextures& shadow = KORVA_EMBEDDED_RESOURCE_6;
    constexpr Rgb WHITE_RGB{0xff, 0xff, 0xff};
    constexpr std::int32_t SIZE = 166;
    for (std::int32_t i = 0; i < SIZE; ++i) {
        EXPECT_EQ(rgb_at(shadow, i, 0), WHITE_RGB);
        EXPECT_EQ(rgb_at(shadow, i, SIZE - 1), WHITE_RGB);
        EXPECT_EQ(rgb_at(shadow, 0, i), WHITE_RGB);
        EXPECT_EQ(rgb_at(shadow, SIZE - 1, i), WHITE_RGB);
    }
    constexpr int ONE_STEP = 8;
    constexpr std::int32_t LEFT = 100, RIGHT = SIZE - 50, TOP = 50, BOTTOM = SIZE - 100;
    for (std::int32_t y = 0; y < SIZE; ++y) {
        for (std::int32_t x = LEFT; x < RIGHT; ++x) {
            EXPECT_LE(largest_difference(rgb_at(shadow, x, y), rgb_at(shadow, LEFT, y)), ONE_STEP)
                << "at " << x << ", " << y;
        }
    }
    for (std::int32_t x = 0; x < SIZE; ++x) {
        for (std::int32_t y = TOP; y < BOTTOM; ++y) {
            EXPECT_LE(largest_difference(rgb_at(shadow, x, y), rgb_at(shadow, x, TOP)), ONE_STEP)
                << "at " << x << ", " << y;
        }
    }
}

} // namespace
} // namespace korva
