/*
 * Checks how a rectangle is broken down into drawing commands, without drawing a pixel.
 * process_rectangle_impl takes the arguments and a clip and calls back into the scene for the
 * pieces, and RecordingScene appends each to the list for its kind. The lists keep the order of
 * the calls, which lets the tests pick out the interior, a border strip or a gradient band by
 * index. Nothing clears the lists, so every run needs a new scene.
 */
#include "renderers/software/gradient_lines.h"
#include "renderers/software/process_rectangle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <span>
#include <vector>

namespace korva {
namespace {

// Records the commands a rectangle is split into.
class RecordingScene final : public ProcessScene {
public:
    struct Fill {
        PhysicalRectI16 rect;
        PremultipliedRgbaColor color;
    };
    std::vector<Fill> fills;
    std::vector<std::pair<PhysicalRectI16, RoundedRectangle>> rounded;
    std::vector<std::pair<PhysicalRectI16, LinearGradientCommand>> linear;
    std::vector<std::pair<PhysicalRectI16, RadialGradientCommand>> radial;
    std::vector<ConicGradientCommand> conic;

    // Forwards to the same function most tests call directly, so both ways in record the same
    // commands.
    void process_rectangle(const DrawRectangleArgs& args, const PhysicalRectI16& clip) override {
        process_rectangle_impl(*this, args, clip);
    }
    void process_simple_rectangle(const PhysicalRectI16& rect,
                                  PremultipliedRgbaColor color) override {
        fills.push_back({rect, color});
    }
    void process_rounded_rectangle(const PhysicalRectI16& rect,
                                   const RoundedRectangle& command) override {
        rounded.emplace_back(rect, command);
    }
    void process_linear_gradient(const PhysicalRectI16& rect,
                                 const LinearGradientCommand& command) override {
        linear.emplace_back(rect, command);
    }
    void process_radial_gradient(const PhysicalRectI16& rect,
                                 const RadialGradientCommand& command) override {
        radial.emplace_back(rect, command);
    }
    // The rectangle is dropped because only the stops of a conic gradient are examined.
    void process_conic_gradient(const PhysicalRectI16&,
                                const ConicGradientCommand& command) override {
        conic.push_back(command);
    }
    void process_target_texture(const DrawTextureArgs&, const PhysicalRectI16&,
                                const PhysicalRectI16&) override {}
    void process_scene_texture(const PhysicalRectI16&, const SceneTexture&) override {}
};

// Larger than the test shapes on every side, so passing it as the clip cuts nothing off.
const PhysicalRectI16 screen{{0, 0}, {480, 272}};
const Color blue = Color::from_rgb_u8(0, 0, 255);
const Color red = Color::from_rgb_u8(255, 0, 0);

// Radii and opacity keep their defaults, square corners and fully opaque, so a test sets only the
// field it is about.
DrawRectangleArgs rect_args(float border_width, Color border) {
    return {.background = blue,
            .border = border,
            .x = 10,
            .y = 20,
            .width = 100,
            .height = 50,
            .border_width = border_width};
}

TEST(ProcessRectangleTest, ATransparentBorderFillsTheWholeGeometry) {
    RecordingScene scene;
    // Shrinking the interior by an invisible border would leave a ring 5 pixels wide with no
    // background.
    process_rectangle_impl(scene, rect_args(5, Color{}), screen);
    ASSERT_EQ(scene.fills.size(), 1u);
    EXPECT_EQ(scene.fills[0].rect, (PhysicalRectI16{{10, 20}, {100, 50}}));
    EXPECT_EQ(scene.fills[0].color, PremultipliedRgbaColor::from_color(blue));
}

TEST(ProcessRectangleTest, AnOpaqueBorderIsFourStripsAroundTheInterior) {
    RecordingScene scene;
    process_rectangle_impl(scene, rect_args(5, red), screen);
    ASSERT_EQ(scene.fills.size(), 5u);
    // The interior is emitted first and is smaller by the border on both sides: 100 - 2 × 5 = 90
    // and 50 - 2 × 5 = 40.
    EXPECT_EQ(scene.fills[0].rect, (PhysicalRectI16{{15, 25}, {90, 40}}));
    // The top and bottom strips take the full width, while the side strips fill only the 40 rows
    // between them, so each corner belongs to one strip.
    const PhysicalRectI16 strips[] = {
        {{10, 20}, {100, 5}}, {{10, 65}, {100, 5}}, {{10, 25}, {5, 40}}, {{105, 25}, {5, 40}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scene.fills[i + 1].rect, strips[i]) << i;
        EXPECT_EQ(scene.fills[i + 1].color, PremultipliedRgbaColor::from_color(red));
    }
}

TEST(ProcessRectangleTest, ATranslucentBorderIsCompositedOverTheBackgroundOnce) {
    RecordingScene scene;
    // The background below the border is mixed into the colour of the strips. They need no blue
    // fill beneath them, and the count stays at five.
    process_rectangle_impl(scene, rect_args(5, red.with_alpha(0.5f)), screen);
    ASSERT_EQ(scene.fills.size(), 5u);
    // Red at 127 over opaque blue: 127 + 0, 0, 0 + 255 × 128 / 255, alpha 255.
    EXPECT_EQ(scene.fills[1].color, (PremultipliedRgbaColor{127, 0, 128, 255}));
}

TEST(ProcessRectangleTest, PartsAreClippedAndAWideBorderNeverOverlapsItself) {
    RecordingScene scene;
    // Two strips of 40 do not fit into a height of 50, so the border has to be limited for the
    // parts not to overlap.
    DrawRectangleArgs args = rect_args(40, red);
    process_rectangle_impl(scene, args, {{0, 0}, {60, 272}});
    // The clip ends at x = 60 and leaves 50 of the 100 columns. With every part inside that
    // square, the summed areas come to 2500 when it is covered exactly once.
    int covered = 0;
    for (const auto& fill : scene.fills) {
        EXPECT_TRUE((PhysicalRectI16{{10, 20}, {50, 50}}).contains_rect(fill.rect));
        covered += fill.rect.width() * fill.rect.height();
    }
    EXPECT_EQ(covered, 50 * 50);
}

TEST(ProcessRectangleTest, OpacityScalesTheColours) {
    RecordingScene scene;
    DrawRectangleArgs args = rect_args(0, Color{});
    // Colours are premultiplied, so the blue channel sinks together with alpha: 255 × 128 / 255 =
    // 128 for both.
    args.alpha = 128;
    process_rectangle_impl(scene, args, screen);
    ASSERT_EQ(scene.fills.size(), 1u);
    EXPECT_EQ(scene.fills[0].color, (PremultipliedRgbaColor{0, 0, 128, 128}));
}

TEST(ProcessRectangleTest, RoundedCornersBecomeOneCommandWithClampedRadii) {
    RecordingScene scene;
    DrawRectangleArgs args = rect_args(2, red);
    args.top_left_radius = 10;
    args.top_right_radius = 80; // more than half the height
    // The clip starts 20 pixels into the shape and ends at y = 60, 10 short of its bottom at 70.
    // The command's rectangle is only the visible part, and the clip fields record what was cut
    // off, so the corners can still be placed relative to the whole shape.
    process_rectangle_impl(scene, args, {{30, 0}, {480, 60}});
    ASSERT_EQ(scene.rounded.size(), 1u);
    EXPECT_TRUE(scene.fills.empty());
    const auto& [rect, command] = scene.rounded[0];
    EXPECT_EQ(rect, (PhysicalRectI16{{30, 20}, {80, 40}}));
    // The radius of 80 is reduced to 25, half the height of 50; the radius of 10 fits and stays.
    EXPECT_EQ(command.radius, (PhysicalBorderRadiusI16{10, 25, 0, 0}));
    EXPECT_EQ(command.width, 2);
    EXPECT_EQ(command.left_clip, 20);
    EXPECT_EQ(command.right_clip, 0);
    EXPECT_EQ(command.top_clip, 0);
    EXPECT_EQ(command.bottom_clip, 10);
    EXPECT_EQ(command.inner_color, PremultipliedRgbaColor::from_color(blue));
}

TEST(ProcessRectangleTest, ALinearGradientIsOneBandPerPairOfStops) {
    RecordingScene scene;
    DrawRectangleArgs args = rect_args(0, Color{});
    // Three stops make two bands. The middle stop at 0.5 puts their boundary at y = 20 + 0.5 × 50
    // = 45.
    const GradientStop stops[] = {{red, 0}, {blue, 0.5f}, {red, 1}};
    args.background = LinearGradientBrush(180, stops); // downwards
    process_rectangle_impl(scene, args, screen);
    ASSERT_EQ(scene.linear.size(), 2u);
    EXPECT_TRUE(scene.fills.empty());
    const auto& [top_rect, top] = scene.linear[0];
    // The gradient runs straight down, so the colour is constant along a row and there is no
    // slant.
    EXPECT_EQ(top.slope, 0);
    EXPECT_EQ(top.start_color, PremultipliedRgbaColor::from_color(red));
    EXPECT_EQ(top.end_color, PremultipliedRgbaColor::from_color(blue));
    EXPECT_EQ(top_rect, (PhysicalRectI16{{10, 20}, {100, 25}}));
    const auto& [bottom_rect, bottom] = scene.linear[1];
    EXPECT_EQ(bottom_rect, (PhysicalRectI16{{10, 45}, {100, 25}}));
    EXPECT_EQ(bottom.start_color, PremultipliedRgbaColor::from_color(blue));
    EXPECT_NE(top.flags & linear_gradient_flags::FILL_BEFORE, 0);
    EXPECT_NE(bottom.flags & linear_gradient_flags::FILL_AFTER, 0);
}

TEST(ProcessRectangleTest, RadialGradientsCarryFadedStopsAndTheCentreOfTheDrawnPart) {
    RecordingScene scene;
    DrawRectangleArgs args = rect_args(0, Color{});
    const GradientStop stops[] = {{red, 0}, {blue, 1}};
    args.background = RadialGradientBrush::circle(stops);
    // 51 is a fifth of 255, and the opacity is already worked into the stops: opaque red ends up
    // with alpha 51.
    args.alpha = 51;
    process_rectangle_impl(scene, args, {{20, 0}, {480, 272}});
    ASSERT_EQ(scene.radial.size(), 1u);
    const auto& [rect, command] = scene.radial[0];
    EXPECT_EQ(rect.min_x(), 20);
    EXPECT_FLOAT_EQ(command.center_x, 40.0f); // 50 into the shape, 10 of it clipped away
    // Nothing is clipped at the top, so this remains half the height of 50.
    EXPECT_FLOAT_EQ(command.center_y, 25.0f);
    ASSERT_EQ(command.stops.as_slice().size(), 2u);
    EXPECT_EQ(command.stops.as_slice()[0].color.alpha, 51);
}

// Conic angles are measured in the buffer, so a quarter turn of the window moves the stops a
// quarter round, with the colour now at the start placed at both ends.
TEST(ProcessRectangleTest, ConicStopsTurnWithTheWindow) {
    const Color green = Color::from_rgb_u8(0, 255, 0);
    const GradientStop stops[] = {{red, 0}, {blue, 0.5f}, {green, 1}};
    const auto stops_for = [&](std::uint8_t rotation) {
        RecordingScene scene;
        DrawRectangleArgs args{.background =
                                   ConicGradientBrush(0, std::nanf(""), std::nanf(""), stops),
                               .width = 40,
                               .height = 40,
                               .rotation = rotation};
        scene.process_rectangle(args, screen);
        EXPECT_EQ(scene.conic.size(), 1u);
        const std::span<const GradientStop> turned = scene.conic.at(0).stops.as_slice();
        // Copied because the span refers to stops held by the local scene, which is gone once the
        // lambda returns.
        return std::vector<GradientStop>(turned.begin(), turned.end());
    };
    EXPECT_EQ(stops_for(0), (std::vector<GradientStop>(std::begin(stops), std::end(stops))));
    // A quarter turn moves a stop from p to p + 0.25, wrapping at 1, so the new start shows the
    // colour that was at 0.75, halfway between blue and green. Green moves from 1 to 0.25, where
    // red arrives from 0; green comes first because it ends the stretch before that point.
    const Color seam = gradient_color_at(stops, 0.75f);
    EXPECT_EQ(stops_for(1),
              (std::vector<GradientStop>{
                  {seam, 0}, {green, 0.25f}, {red, 0.25f}, {blue, 0.75f}, {seam, 1}}));
}

} // namespace
} // namespace korva
