// Golden frames of small scenes drawn through the command processor: rounded cards with
// borders at the panel's radii, each kind of gradient, and textures in the embedded formats.
// Regenerate with KORVA_UPDATE_GOLDEN=1 after a deliberate change, and look at the result.

#include "renderers/software/render_to_buffer.h"
#include "support/golden_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

using test_support::Frame;

constexpr Rgb565Pixel page = Rgb565Pixel::from_rgb(0xF3, 0xF3, 0xF3);

// Gives the four corners one radius. Tests overwrite fields of the result afterwards: single radii
// for lopsided cards, and background for a gradient, in which case the fill passed here is empty.
DrawRectangleArgs card(float x, float y, float w, float h, float radius, float border, Color fill,
                       Color border_color) {
    return {.background = fill,
            .border = border_color,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .top_left_radius = radius,
            .top_right_radius = radius,
            .bottom_right_radius = radius,
            .bottom_left_radius = radius,
            .border_width = border};
}

// A page-coloured frame with a renderer that draws into it. Members are initialised in the order
// of declaration and the renderer is built from frame.target(), so frame has to stay declared
// before renderer.
struct Scene {
    Frame frame;
    RenderToBuffer renderer;

    // The region is a single box over the whole frame, so its bounding rectangle serves as a
    // full-screen clip. Sizes go through int16_t and must not exceed 32767.
    Scene(std::uint32_t w, std::uint32_t h)
        : frame(w, h, page)
        , renderer(frame.target(),
                   PhysicalRegion(PhysicalRectI16{
                       {0, 0}, {static_cast<std::int16_t>(w), static_cast<std::int16_t>(h)}})) {}

    PhysicalRectI16 screen() const { return renderer.region().bounding_rect(); }
    void draw(const DrawRectangleArgs& args) { renderer.process_rectangle(args, screen()); }
};

TEST(RenderToBufferGoldenTest, RoundedCardsWithBorders) {
    Scene scene(240, 160);
    const Color white = Color::from_rgb_u8(255, 255, 255);
    const Color blue = Color::from_rgb_u8(0x00, 0x5F, 0xB8);
    const Color grey = Color::from_rgb_u8(0xC8, 0xC8, 0xC8);
    scene.draw(card(8, 8, 70, 60, 10, 1, white, grey));
    scene.draw(card(86, 8, 70, 60, 14, 2, white, blue));
    scene.draw(card(164, 8, 68, 68, 30, 3, blue, Color::from_rgb_u8(0x00, 0x30, 0x70)));
    // Without border, with a border wider than the radius, and translucent over the others.
    scene.draw(card(8, 80, 70, 40, 10, 0, blue, {}));
    // The border takes 14 pixels from both sides, so a field of 42 by 12 stays white; 10 - 14 is
    // negative, so that field has no corner radius left.
    scene.draw(card(86, 80, 70, 40, 10, 14, white, blue));
    // Has to follow the five cards above: it spans x 50 to 200 and y 50 to 140, overlaps a part of
    // them all and blends with what the frame already holds.
    scene.draw(card(50, 50, 150, 90, 14, 2, Color::from_argb_encoded(0x80FF8000),
                    Color::from_argb_encoded(0xC0202020)));
    // Radii on one side only, and a card cut by the clip.
    DrawRectangleArgs tab = card(8, 128, 100, 26, 0, 1, white, grey);
    tab.top_right_radius = 13;
    tab.bottom_right_radius = 13;
    scene.draw(tab);
    // Goes past draw(), which passes the full screen as clip. The card covers x 200 to 260 and y
    // 100 to 180, so the clip leaves its left 30 columns and upper 50 lines: the top left arc and
    // the 20 straight lines below it.
    scene.renderer.process_rectangle(card(200, 100, 60, 80, 30, 2, white, blue),
                                     {{0, 0}, {230, 150}});
    EXPECT_GOLDEN_FRAME(scene.frame, "rounded_cards");
}

GradientStop stop(std::uint32_t argb, float position) {
    return {Color::from_argb_encoded(argb), position};
}

TEST(RenderToBufferGoldenTest, EachGradientKind) {
    Scene scene(240, 160);
    const GradientStop two[] = {stop(0xFF005FB8, 0), stop(0xFFFFC000, 1)};
    const GradientStop three[] = {stop(0xFFE03030, 0), stop(0xFF30C030, 0.5f), stop(0xFF3030E0, 1)};
    // Both stops have the same RGB and differ only in alpha, so the fade shifts no hue. At 0.2 and
    // 0.8 they leave both ends of the gradient without a stop.
    const GradientStop fading[] = {stop(0xFF202020, 0.2f), stop(0x00202020, 0.8f)};
    const auto draw_linear = [&](float x, float y, float angle,
                                 std::span<const GradientStop> stops) {
        DrawRectangleArgs args = card(x, y, 50, 40, 0, 0, {}, {});
        args.background = LinearGradientBrush(angle, stops);
        scene.draw(args);
    };
    draw_linear(4, 4, 90, two);
    draw_linear(62, 4, 180, two);
    draw_linear(120, 4, 135, two);
    draw_linear(178, 4, 315, three);
    draw_linear(4, 52, 30, three);
    draw_linear(62, 52, 250, fading);

    DrawRectangleArgs radial = card(120, 52, 56, 48, 0, 0, {}, {});
    radial.background = RadialGradientBrush::circle(three);
    scene.draw(radial);
    DrawRectangleArgs conic = card(180, 52, 56, 56, 0, 0, {}, {});
    // The first and last stop are the same red, so no seam shows where the turn closes.
    const GradientStop wheel[] = {stop(0xFFFF0000, 0), stop(0xFF00FF00, 0.33f),
                                  stop(0xFF0000FF, 0.66f), stop(0xFFFF0000, 1)};
    conic.background = ConicGradientBrush(0, std::nanf(""), std::nanf(""), wheel);
    scene.draw(conic);
    // A gradient card with a border, and one at half opacity.
    DrawRectangleArgs bordered = card(4, 104, 110, 50, 0, 2, {}, Color::from_rgb_u8(0, 0, 0));
    bordered.background = LinearGradientBrush(90, three);
    scene.draw(bordered);
    DrawRectangleArgs faded = card(120, 110, 116, 44, 0, 0, {}, {});
    faded.background = LinearGradientBrush(160, two);
    faded.alpha = 128;
    scene.draw(faded);
    EXPECT_GOLDEN_FRAME(scene.frame, "gradients");
}

// Textures made here: an anti-aliased ring and bar as glyph-like alpha maps, an RGB colour
// pattern and a soft premultiplied disc.
std::vector<std::uint8_t> ring_alpha_map(int size) {
    // Describes ring and bar as signed distances in pixels, negative inside, and turns them into
    // coverage. Rows follow each other without padding.
    std::vector<std::uint8_t> pixels;
    const float centre = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre,
                                       static_cast<float>(y) + 0.5f - centre);
            // At size 24 the ring's middle radius is 7.8 and its half width 2.16, so it reaches
            // from 5.64 to 9.96.
            const float ring = std::abs(d - centre * 0.65f) - centre * 0.18f;
            const float bar = std::abs(static_cast<float>(x - y)) * 0.7071f - 1.2f;
            // The minimum of two signed distances is the union of the shapes, and coverage falls
            // from 1 to 0 over one pixel across the edge. Two columns off the diagonal, away from
            // the ring, bar is 0.2142, coverage 0.2858 and the stored byte 72. The clamp also
            // keeps the cast below within a byte's range, outside of which it is undefined.
            const float coverage = std::clamp(0.5f - std::min(ring, bar), 0.0f, 1.0f);
            pixels.push_back(static_cast<std::uint8_t>(coverage * 255));
        }
    }
    return pixels;
}

std::vector<std::uint8_t> rgb_pattern(int w, int h) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool check = ((x / 4) + (y / 4)) % 2 == 0;
            // Multiplying before the integer division lets the ramp reach 255 exactly; at w = 32,
            // x = 16 gives 131. Width and height must exceed 1, or a divisor is zero.
            pixels.push_back(static_cast<std::uint8_t>(x * 255 / (w - 1)));
            pixels.push_back(static_cast<std::uint8_t>(check ? 200 : 60));
            pixels.push_back(static_cast<std::uint8_t>(y * 255 / (h - 1)));
        }
    }
    return pixels;
}

std::vector<std::uint8_t> premultiplied_disc(int size) {
    std::vector<std::uint8_t> pixels;
    const float centre = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre,
                                       static_cast<float>(y) + 0.5f - centre) /
                            centre;
            // Alpha falls linearly to zero at the rim, and the clamp holds the corners, where d
            // exceeds 1, at zero. At size 32 the four middle pixels have d = 0.044 and alpha 243.
            const auto a = static_cast<std::uint8_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255);
            // Scaled by the already truncated alpha, so no channel can exceed it, as premultiplied
            // data requires: alpha 243 gives 209, 38 and 114.
            pixels.push_back(static_cast<std::uint8_t>(a * 220 / 255));
            pixels.push_back(static_cast<std::uint8_t>(a * 40 / 255));
            pixels.push_back(static_cast<std::uint8_t>(a * 120 / 255));
            pixels.push_back(a);
        }
    }
    return pixels;
}

TEST(RenderToBufferGoldenTest, TexturesInEachFormat) {
    Scene scene(240, 160);
    const std::vector<std::uint8_t> ring = ring_alpha_map(24);
    const std::vector<std::uint8_t> pattern = rgb_pattern(32, 24);
    const std::vector<std::uint8_t> disc = premultiplied_disc(32);
    const TextureSource ring_source{ring, TexturePixelFormat::AlphaMap, 24, 24, 24};
    const TextureSource pattern_source{pattern, TexturePixelFormat::Rgb, 32, 32, 24};
    const TextureSource disc_source{disc, TexturePixelFormat::RgbaPremultiplied, 32, 32, 32};
    const PhysicalRectI16 screen = scene.screen();
    const auto draw = [&](const DrawTextureArgs& args, PhysicalRectI16 destination) {
        scene.renderer.process_target_texture(args, destination, screen);
    };

    // Glyph-like alpha maps: natural size, enlarged, dark on light and light on dark.
    draw({ring_source, Color::from_rgb_u8(0x20, 0x20, 0x20)}, {{4, 4}, {24, 24}});
    draw({ring_source, Color::from_rgb_u8(0x00, 0x5F, 0xB8)}, {{32, 4}, {48, 48}});
    scene.renderer.process_simple_rectangle({{84, 4}, {52, 52}}, {0x20, 0x20, 0x20, 0xFF});
    draw({ring_source, Color::from_rgb_u8(255, 255, 255)}, {{86, 6}, {48, 48}});
    // RGB: natural size, doubled, shrunk, a quarter turn, half turn, at half opacity, tiled.
    draw({pattern_source}, {{4, 60}, {32, 24}});
    draw({pattern_source}, {{40, 60}, {64, 48}});
    draw({pattern_source}, {{108, 60}, {16, 12}});
    // A quarter turn swaps width and height, so the destination is 24 by 32 to keep the natural
    // size.
    draw({.source = pattern_source, .rotation = 1}, {{128, 60}, {24, 32}});
    draw({.source = pattern_source, .rotation = 2}, {{156, 60}, {32, 24}});
    draw({.source = pattern_source, .alpha = 128}, {{192, 60}, {32, 24}});
    draw({.source = pattern_source, .tiling = TextureTiling{}}, {{4, 112}, {100, 44}});
    // Premultiplied RGBA over a two-colour background, plain, faded and colorized.
    scene.renderer.process_simple_rectangle({{108, 112}, {128, 44}}, {0x00, 0x5F, 0xB8, 0xFF});
    // Covers the lower 22 lines of the blue box. The colours meet at y = 134, the middle of the
    // three discs (118 + 16 and 114 + 20), so both grounds show under the same disc.
    scene.renderer.process_simple_rectangle({{108, 134}, {128, 22}}, {0xFF, 0xFF, 0xFF, 0xFF});
    draw({disc_source}, {{112, 118}, {32, 32}});
    draw({.source = disc_source, .alpha = 100}, {{150, 118}, {32, 32}});
    draw({.source = disc_source, .color = Color::from_rgb_u8(0, 160, 0)}, {{188, 114}, {40, 40}});
    EXPECT_GOLDEN_FRAME(scene.frame, "textures");
}

} // namespace
} // namespace korva
