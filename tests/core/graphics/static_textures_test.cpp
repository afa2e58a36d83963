/*
 * Checks the byte length computed for a static texture and the equality of texture descriptors.
 */
#include "core/graphics/static_textures.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

struct DataLengthCase {
    TexturePixelFormat format;
    std::size_t expected;
};

// The length is 18 × 19 = 342 pixels times the bytes per pixel: 342 × 3 = 1026 and 342 × 4 = 1368.
// The distance field needs one byte more than the alpha map.
TEST(StaticTexturesTest, DataLengthFollowsTheFormat) {
    // The demo's home icon: an 18 × 19 alpha map holds 342 bytes.
    const DataLengthCase cases[] = {
        {TexturePixelFormat::AlphaMap, 342},
        {TexturePixelFormat::Rgb, 1026},
        {TexturePixelFormat::Rgba, 1368},
        {TexturePixelFormat::RgbaPremultiplied, 1368},
        {TexturePixelFormat::SignedDistanceField, 343},
    };
    for (const auto& c : cases) {
        const StaticTexture texture{{{1, 0}, {18, 19}}, c.format, Color{}, 0};
        EXPECT_EQ(texture.data_length(), c.expected);
    }
}

TEST(StaticTexturesTest, DescriptorsCompareWhatTheyReferTo) {
    static const std::uint8_t pixels[4] = {};
    static const StaticTexture texture{{{0, 0}, {2, 2}}, TexturePixelFormat::AlphaMap, {}, 0};
    const StaticTextures a{{2, 2}, {2, 2}, {pixels, 4}, {&texture, 1}};
    StaticTextures b = a;
    EXPECT_EQ(a, b);
    b.source_size = {4, 4};
    EXPECT_NE(a, b);
    b = a;
    // The pointer stays the same, so the shorter length alone must make the descriptors unequal.
    b.data.len = 3;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace korva
