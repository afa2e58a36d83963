/*
 * Checks draw_texture_line, which paints one horizontal line of a texture into a row of RGB565
 * pixels, against results worked out separately. The geometry tests use a tiny RGB texture whose
 * colours encode position, so a wrong pixel shows which source pixel was read under rotation,
 * scaling, offsets and tiling. The format tests keep the geometry plain and vary pixel format,
 * colour and alpha; most compare with Rgb565Pixel's own blend, so they check what reaches the
 * blend rather than its arithmetic. The tests share only constants and helpers and can run in any
 * order.
 */
#include "renderers/software/texture_line.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

// No pixel of the RGB source equals this, since its red is at least 40, so a destination pixel
// that was never written can't pass for a drawn one.
constexpr Rgb565Pixel background{0x0000};

// A 3 × 2 RGB source whose pixel (x, y) has red 40 × (x + 1) and blue 100 × y.
const std::array<std::uint8_t, 18> rgb_pixels = {40, 0, 0,   80, 0, 0,   120, 0, 0,
                                                 40, 0, 100, 80, 0, 100, 120, 0, 100};

// The stride counts pixels, not bytes: 3 for rows of 9 bytes. The extra member keeps its defaults,
// which draw unrotated and 1:1; tests change it on their own copy.
SceneTexture rgb_texture() {
    return {.data = rgb_pixels,
            .pixel_stride = 3,
            .format = TexturePixelFormat::Rgb,
            .source_width = 3,
            .source_height = 2};
}

// Must follow the same formula as rgb_pixels. Steps of 40 in red and 100 in blue stay distinct
// when RGB565 cuts those channels to five bits; smaller steps could make neighbouring pixels
// compare equal.
Rgb565Pixel rgb_at(int x, int y) {
    return Rgb565Pixel::from_rgb(static_cast<std::uint8_t>(40 * (x + 1)), 0,
                                 static_cast<std::uint8_t>(100 * y));
}

// Draws the full width of the rectangle. Index 0 of the result is the rectangle's left edge,
// wherever it lies, while y is in the same coordinates as the rectangle and so includes its top.
std::vector<Rgb565Pixel> draw_line(const PhysicalRectI16& rect, std::int16_t y,
                                   const SceneTexture& texture) {
    std::vector<Rgb565Pixel> line(static_cast<std::size_t>(rect.width()), background);
    draw_texture_line(rect, y, texture, line, 0);
    return line;
}

TEST(TextureLineTest, UnscaledLinesCopyTheSourceRows) {
    const PhysicalRectI16 rect{{5, 7}, {3, 2}};
    for (std::int16_t row = 0; row < 2; ++row) {
        const std::vector<Rgb565Pixel> line =
            draw_line(rect, static_cast<std::int16_t>(7 + row), rgb_texture());
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(line[static_cast<std::size_t>(x)], rgb_at(x, row)) << x << ", " << row;
        }
    }
}

// Which source pixel each destination pixel of a 3 × 2 texture shows, per rotation (clockwise
// quarter turns).
struct RotationCase {
    std::uint8_t rotation;
    // The destination after the turn. Quarter turns 1 and 3 swap the sides, so the 3 × 2 source
    // fills 2 × 3 pixels.
    PhysicalRectI16 rect;
    // Needs one entry per line of rect and one per pixel of its width, because the loops below
    // index it by both.
    std::vector<std::vector<std::pair<int, int>>> source_of; // [line][x] = (x, y)
};

TEST(TextureLineTest, RotationsTurnTheSourceClockwise) {
    // For one quarter turn, the top line shows (0, 1) and then (0, 0): the source's left column
    // read from bottom to top, which is what turning clockwise does.
    const RotationCase cases[] = {
        {1, {{0, 0}, {2, 3}}, {{{0, 1}, {0, 0}}, {{1, 1}, {1, 0}}, {{2, 1}, {2, 0}}}},
        {2, {{0, 0}, {3, 2}}, {{{2, 1}, {1, 1}, {0, 1}}, {{2, 0}, {1, 0}, {0, 0}}}},
        {3, {{0, 0}, {2, 3}}, {{{2, 0}, {2, 1}}, {{1, 0}, {1, 1}}, {{0, 0}, {0, 1}}}},
    };
    for (const RotationCase& c : cases) {
        SceneTexture texture = rgb_texture();
        texture.extra.rotation = c.rotation;
        for (std::size_t y = 0; y < c.source_of.size(); ++y) {
            const std::vector<Rgb565Pixel> line =
                draw_line(c.rect, static_cast<std::int16_t>(y), texture);
            for (std::size_t x = 0; x < line.size(); ++x) {
                const auto [sx, sy] = c.source_of[y][x];
                EXPECT_EQ(line[x], rgb_at(sx, sy))
                    << "rotation " << int(c.rotation) << " at " << x << ", " << y;
            }
        }
    }
}

// One texture is changed step by step, so each setting carries over to the later draws until it is
// overwritten.
TEST(TextureLineTest, StepsScaleAndTheSourceWrapsForTiles) {
    SceneTexture texture = rgb_texture();
    texture.extra.dx = 128; // two destination pixels per source pixel
    const std::vector<Rgb565Pixel> doubled = draw_line({{0, 0}, {6, 1}}, 0, texture);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(doubled[static_cast<std::size_t>(x)], rgb_at(x / 2, 0)) << x;
    }
    texture.extra.dx = 320; // scaled down by 1.25 and tiled: the column wraps inside the line
    const std::vector<Rgb565Pixel> scaled_tiles = draw_line({{0, 0}, {9, 1}}, 0, texture);
    for (int x = 0; x < 9; ++x) {
        // The step is in 1/256 of a source pixel. At x = 3, 960 >> 8 = 3 wraps to column 0; at x =
        // 4, 1280 >> 8 = 5 wraps to column 2, so column 1 is skipped there.
        EXPECT_EQ(scaled_tiles[static_cast<std::size_t>(x)], rgb_at((x * 320 >> 8) % 3, 0)) << x;
    }
    // Back to one source pixel per destination pixel, so that only the offsets and the wrapping
    // decide the columns below.
    texture.extra.dx = 256;
    // Offsets count sixteenths of a source pixel, unlike the step's 256ths.
    texture.extra.off_x = 2 * 16; // starting at source column 2
    texture.extra.off_y = 1 * 16;
    const std::vector<Rgb565Pixel> tiled = draw_line({{0, 0}, {7, 1}}, 0, texture);
    const int columns[] = {2, 0, 1, 2, 0, 1, 2};
    for (std::size_t x = 0; x < tiled.size(); ++x) {
        EXPECT_EQ(tiled[x], rgb_at(columns[x], 1)) << x;
    }
    // A span of the line starts at its own offset.
    std::vector<Rgb565Pixel> part(7, background);
    // The last argument tells which pixel of the line the span begins at. Pixels 4 and 5 must show
    // columns 0 and 1, as in the full line above; restarting at the offset would give 2 and 0.
    // Pixel 3 lies before the span and must stay untouched.
    draw_texture_line({{0, 0}, {7, 1}}, 0, texture, std::span(part).subspan(4, 2), 4);
    EXPECT_EQ(part[3], background);
    EXPECT_EQ(part[4], rgb_at(0, 1));
    EXPECT_EQ(part[5], rgb_at(1, 1));
}

// One source pixel of each format over a mid-grey destination.
struct FormatCase {
    const char* name;
    TexturePixelFormat format;
    std::vector<std::uint8_t> pixel;
    // Zero keeps the pixel's own colours. Otherwise this colour replaces them and only the pixel's
    // alpha is kept, as in "rgba colorized". An alpha map stores no colour and takes this one.
    std::uint32_t color; // 0xAARRGGBB
    // Fades the whole texture on top of any alpha in the pixel, with 255 meaning no fading.
    std::uint8_t alpha;
    // Products are divided by 255 and cut, not rounded: in "premultiplied faded", 26 × 51 / 255 =
    // 5.2 gives 5 and 128 × 51 / 255 = 25.6 gives 25.
    PremultipliedRgbaColor blended; // what is blended over the destination
    // Holds where the resulting alpha is 255. An RGB source stores no alpha, yet still has to
    // blend once the texture's alpha is below 255.
    bool replaces;                  // written without blending
};

TEST(TextureLineTest, EachFormatBlendsWhatItStores) {
    const FormatCase cases[] = {
        {"rgb opaque", TexturePixelFormat::Rgb, {200, 100, 50}, 0, 255, {200, 100, 50, 255}, true},
        {"rgb faded", TexturePixelFormat::Rgb, {200, 100, 50}, 0, 128, {100, 50, 25, 128}, false},
        {"rgba opaque",
         TexturePixelFormat::Rgba,
         {200, 100, 50, 255},
         0,
         255,
         {200, 100, 50, 255},
         true},
        {"rgba half",
         TexturePixelFormat::Rgba,
         {200, 100, 50, 128},
         0,
         255,
         {100, 50, 25, 128},
         false},
        {"rgba colorized",
         TexturePixelFormat::Rgba,
         {200, 100, 50, 128},
         0xFF00FF00,
         255,
         {0, 128, 0, 128},
         false},
        {"premultiplied",
         TexturePixelFormat::RgbaPremultiplied,
         {100, 50, 25, 128},
         0,
         255,
         {100, 50, 25, 128},
         false},
        {"premultiplied faded",
         TexturePixelFormat::RgbaPremultiplied,
         {100, 50, 26, 128},
         0,
         51,
         {20, 10, 5, 25},
         false},
        {"alpha map",
         TexturePixelFormat::AlphaMap,
         {255},
         0xFFFF0000,
         128,
         {128, 0, 0, 128},
         false},
    };
    const Rgb565Pixel grey = Rgb565Pixel::from_rgb(128, 128, 128);
    for (const FormatCase& c : cases) {
        const SceneTexture texture{.data = c.pixel,
                                   .pixel_stride = 1,
                                   .format = c.format,
                                   .source_width = 1,
                                   .source_height = 1,
                                   .extra = {.color = c.color, .alpha = c.alpha}};
        std::array<Rgb565Pixel, 1> line = {grey};
        draw_texture_line({{0, 0}, {1, 1}}, 0, texture, line, 0);
        // Starts from the same grey as the drawn line, so both blend over an equal destination.
        Rgb565Pixel expected = grey;
        if (c.replaces) {
            expected = Rgb565Pixel::from_opaque(c.blended);
        } else {
            expected.blend(c.blended);
        }
        EXPECT_EQ(line[0], expected) << c.name;
    }
}

// Inside the shape (positive distances) a distance field covers fully, far outside not at
// all, and on the edge about half.
TEST(TextureLineTest, DistanceFieldsCoverByDistance) {
    // Distances are signed bytes in unsigned storage, so -100 is held as 156. White at full alpha
    // over a zeroed line turns coverage directly into grey: 255 inside, 128 on the edge, and
    // nothing outside.
    const std::vector<std::uint8_t> field = {100, 0, static_cast<std::uint8_t>(-100), 0, 0, 0, 0};
    const SceneTexture texture{.data = field,
                               .pixel_stride = 3,
                               .format = TexturePixelFormat::SignedDistanceField,
                               .source_width = 3,
                               .source_height = 2,
                               .extra = {.color = 0xFFFFFFFF, .alpha = 255}};
    std::array<Rgb565Pixel, 3> line = {};
    draw_texture_line({{0, 0}, {3, 2}}, 0, texture, line, 0);
    EXPECT_EQ(line[0], Rgb565Pixel::from_rgb(255, 255, 255));
    EXPECT_EQ(line[1], Rgb565Pixel::from_rgb(128, 128, 128));
    EXPECT_EQ(line[2], Rgb565Pixel{});
}

// Every stored value, 0 to 255, as the last channel of a 1:1 row drawn over a varied background:
// each pixel must be the blend of what its format stores, the ends (nothing covered, all
// covered) included.
struct RampCase {
    const char* name;
    TexturePixelFormat format;
    std::uint32_t color; // 0xAARRGGBB
    std::uint8_t alpha;
};

// Builds one row of 256 pixels in which pixel v has v as its alpha or coverage. The format must
// take one or four bytes per pixel, as anything that isn't one byte is written as four.
std::vector<std::uint8_t> ramp_pixels(TexturePixelFormat format) {
    const std::size_t bytes = bytes_per_pixel(format);
    std::vector<std::uint8_t> data(256 * bytes);
    // The counter is wider than a byte because an 8-bit one would wrap after 255 and never end the
    // loop.
    for (std::size_t v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        if (bytes == 1) {
            data[v] = value;
            continue;
        }
        // Premultiplied pixels never exceed their alpha; plain ones may.
        const bool premultiplied = format == TexturePixelFormat::RgbaPremultiplied;
        // These colours and divisions are repeated in ramp_source, so the two must change
        // together.
        data[v * 4 + 0] = premultiplied ? value : 200;
        data[v * 4 + 1] = static_cast<std::uint8_t>(premultiplied ? value / 2 : 90);
        data[v * 4 + 2] = static_cast<std::uint8_t>(premultiplied ? value / 3 : 30);
        data[v * 4 + 3] = value;
    }
    return data;
}

// What the pixel of value v blends, computed from the format's definition.
PremultipliedRgbaColor ramp_source(const RampCase& c, std::uint32_t v) {
    const Color color = Color::from_argb_encoded(c.color);
    // Cuts the fraction, as the cases above expect: 200 at alpha 77 gives 15400 / 255 = 60. An
    // alpha of 255 returns the value unchanged.
    const auto times = [](std::uint32_t a, std::uint32_t b) {
        return static_cast<std::uint8_t>(a * b / 255);
    };
    // Comes before the format checks because a set colour overrides stored colours in any format.
    // For "premultiplied colorized", v = 128 gives (255, 128, 0) premultiplied by 128, and the
    // stored red, green and blue play no part.
    if (c.format == TexturePixelFormat::AlphaMap || color.alpha != 0) {
        return PremultipliedRgbaColor::premultiply(color.red, color.green, color.blue,
                                                   times(v, c.alpha));
    }
    if (c.format == TexturePixelFormat::Rgba) {
        return PremultipliedRgbaColor::premultiply(200, 90, 30, times(v, c.alpha));
    }
    // The stored colours already include their alpha, so fading scales all four channels alike. At
    // v = 200 and alpha 100, (200, 100, 66, 200) becomes (78, 39, 25, 78).
    return {times(v, c.alpha), times(v / 2, c.alpha), times(v / 3, c.alpha), times(v, c.alpha)};
}

TEST(TextureLineTest, EveryCoverageBlendsAsItsFormatDefines) {
    const RampCase cases[] = {
        {"alpha map", TexturePixelFormat::AlphaMap, 0xFF122F7B, 255},
        {"alpha map faded", TexturePixelFormat::AlphaMap, 0xFF122F7B, 128},
        {"rgba", TexturePixelFormat::Rgba, 0, 255},
        {"rgba faded", TexturePixelFormat::Rgba, 0, 77},
        {"premultiplied", TexturePixelFormat::RgbaPremultiplied, 0, 255},
        {"premultiplied faded", TexturePixelFormat::RgbaPremultiplied, 0, 100},
        {"premultiplied colorized", TexturePixelFormat::RgbaPremultiplied, 0xFFFF8000, 255},
    };
    for (const RampCase& c : cases) {
        const std::vector<std::uint8_t> data = ramp_pixels(c.format);
        const SceneTexture texture{.data = data,
                                   .pixel_stride = 256,
                                   .format = c.format,
                                   .source_width = 256,
                                   .source_height = 1,
                                   .extra = {.color = c.color, .alpha = c.alpha}};
        std::vector<Rgb565Pixel> line(256);
        for (std::size_t x = 0; x < line.size(); ++x) {
            // The multiplier is odd, so the products stay distinct when cut to 16 bits and each of
            // the 256 pixels gets a different background.
            line[x] = Rgb565Pixel{static_cast<std::uint16_t>(x * 0x9E37)};
        }
        // Copied before drawing, since the draw overwrites the backgrounds that the expected
        // blends start from.
        std::vector<Rgb565Pixel> expected = line;
        draw_texture_line({{0, 0}, {256, 1}}, 0, texture, line, 0);
        for (std::uint32_t v = 0; v < 256; ++v) {
            // Fading can also leave nothing to cover: at alpha 77, values up to 3 give 3 × 77 /
            // 255 = 0 and must keep the background, while 4 gives 1.
            expected[v].blend(ramp_source(c, v));
            EXPECT_EQ(line[v], expected[v]) << c.name << " at value " << v;
        }
    }
}

} // namespace
} // namespace korva
