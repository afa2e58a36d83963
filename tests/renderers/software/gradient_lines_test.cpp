/*
 * Checks the functions that draw one line of a linear, radial or conic gradient into RGB565
 * pixels. Most tests fill a line with a background colour, draw one y of a rectangle over it and
 * read the pixels back; a pixel that still has the background was not touched. Linear gradients
 * are described by two colours, clips, a slope and flags, the others by a list of stops and a
 * centre counted from the rectangle's corner.
 */
#include "renderers/software/gradient_lines.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

using namespace linear_gradient_flags;

// Neither black nor white, so an untouched pixel cannot pass for an end colour.
constexpr Rgb565Pixel background{0x0841};
constexpr PremultipliedRgbaColor black{0, 0, 0, 255};
constexpr PremultipliedRgbaColor white{255, 255, 255, 255};

std::vector<Rgb565Pixel> fresh_line(std::size_t width) {
    return std::vector<Rgb565Pixel>(width, background);
}

LinearGradientCommand vertical(std::int16_t top_clip, std::int16_t bottom_clip,
                               std::uint8_t flags) {
    return {.start_color = black,
            .end_color = white,
            .top_clip = top_clip,
            .bottom_clip = bottom_clip,
            .slope = 0,
            .flags = flags};
}

TEST(GradientLinesTest, AVerticalGradientInterpolatesPerLine) {
    // 51 lines make 50 steps, so the first line is exactly the start colour and the last, y = 60,
    // exactly the end colour.
    const PhysicalRectI16 rect{{0, 10}, {4, 51}};
    for (std::int16_t y = 10; y < 61; y += 10) {
        std::vector<Rgb565Pixel> line = fresh_line(4);
        draw_linear_gradient(rect, y, vertical(0, 0, 0), line, 0);
        const auto a = static_cast<std::uint32_t>((y - 10) * 255 / 50);
        for (const Rgb565Pixel pixel : line) {
            EXPECT_EQ(pixel, Rgb565Pixel::from_opaque(interpolate_color(a, black, white))) << y;
        }
    }
}

// The drawn rectangle reaches above and below the band: those lines are left alone unless
// the flags extend the end colours.
TEST(GradientLinesTest, AVerticalGradientLeavesLinesOutsideItsBandUnlessFlagged) {
    const PhysicalRectI16 rect{{0, 0}, {3, 30}}; // the band is lines 10 to 19
    struct Case {
        std::uint8_t flags;
        std::int16_t y;
        Rgb565Pixel expected;
    };
    // Each flag extends one side only: the last case sets the flag for the lines before the band
    // and draws a line after it, which stays as it was.
    const Case cases[] = {
        {0, 5, background},
        {FILL_BEFORE, 5, Rgb565Pixel::from_opaque(black)},
        {0, 25, background},
        {FILL_AFTER, 25, Rgb565Pixel::from_opaque(white)},
        {FILL_BEFORE, 25, background},
    };
    for (const Case& c : cases) {
        std::vector<Rgb565Pixel> line = fresh_line(3);
        draw_linear_gradient(rect, c.y, vertical(-10, -10, c.flags), line, 0);
        EXPECT_EQ(line[1], c.expected) << int(c.flags) << " at " << c.y;
    }
}

TEST(GradientLinesTest, AHorizontalRampRunsFromStartToEndAcrossTheBand) {
    const PhysicalRectI16 rect{{0, 0}, {64, 4}};
    // Slope 255 turns the ramp along the line, so every line of the rectangle looks the same and y
    // = 2 is an arbitrary choice.
    const LinearGradientCommand command{
        .start_color = black, .end_color = white, .slope = 255, .flags = FROM_TOP_LEFT};
    std::vector<Rgb565Pixel> line = fresh_line(64);
    draw_linear_gradient(rect, 2, command, line, 0);
    EXPECT_EQ(line.front(), Rgb565Pixel::from_opaque(black));
    EXPECT_EQ(line.back(), Rgb565Pixel::from_opaque(white));
    // Green has the most bits in RGB565 and shows the finest steps. Neighbours may share a level,
    // so the ramp must only never fall.
    for (std::size_t x = 1; x < line.size(); ++x) {
        EXPECT_GE(line[x].green(), line[x - 1].green()) << x;
    }
    // Without FROM_TOP_LEFT the ramp runs from the end colour.
    LinearGradientCommand mirrored = command;
    mirrored.flags = 0;
    std::vector<Rgb565Pixel> other = fresh_line(64);
    draw_linear_gradient(rect, 2, mirrored, other, 0);
    EXPECT_EQ(other.front(), Rgb565Pixel::from_opaque(white));
}

// An axis-aligned ramp starts with the start colour on its first line or column and ends with
// the end colour on its last one, whatever its length and colours.
TEST(GradientLinesTest, AnAxisAlignedRampReachesBothEndColours) {
    // Colours that rise, fall, do both in different channels, and are translucent. They are
    // premultiplied, so no channel exceeds its alpha: {0, 0, 100, 100} is full blue at alpha 100.
    const PremultipliedRgbaColor colours[][2] = {
        {black, white},
        {white, black},
        {{248, 8, 128, 255}, {8, 248, 64, 255}},
        {{0, 0, 100, 100}, {200, 40, 0, 200}},
    };
    for (const auto& [start, end] : colours) {
        // From two pixels, which are nothing but the two ends, to 300, which is more than the 256
        // values of a channel.
        for (const std::int16_t length : {2, 3, 7, 51, 64, 255, 300}) {
            // Translucent ends mix with what is already in the line, so the expected pixel is the
            // colour blended over the background.
            const auto expected = [](PremultipliedRgbaColor colour) {
                Rgb565Pixel pixel = background;
                pixel.blend(colour);
                return pixel;
            };
            // Down the lines.
            const PhysicalRectI16 band{{0, 0}, {3, length}};
            // Without clips the band is the whole rectangle, and going down the lines the start
            // colour comes first without any flag.
            const LinearGradientCommand down{.start_color = start, .end_color = end, .slope = 0};
            std::vector<Rgb565Pixel> top = fresh_line(3);
            draw_linear_gradient(band, 0, down, top, 0);
            std::vector<Rgb565Pixel> bottom = fresh_line(3);
            // The last line is length - 1, as the rectangle starts at 0.
            draw_linear_gradient(band, static_cast<std::int16_t>(length - 1), down, bottom, 0);
            EXPECT_EQ(top[1], expected(start)) << length;
            EXPECT_EQ(bottom[1], expected(end)) << length;
            // Along a line.
            const PhysicalRectI16 row{{0, 0}, {length, 2}};
            // Along a line the flag is needed to put the start colour on the left.
            const LinearGradientCommand across{
                .start_color = start, .end_color = end, .slope = 255, .flags = FROM_TOP_LEFT};
            std::vector<Rgb565Pixel> line = fresh_line(static_cast<std::size_t>(length));
            draw_linear_gradient(row, 1, across, line, 0);
            EXPECT_EQ(line.front(), expected(start)) << length;
            EXPECT_EQ(line.back(), expected(end)) << length;
        }
    }
}

// A span of the line draws what the full line draws there; a translucent ramp blends.
TEST(GradientLinesTest, ASlantedSpanMatchesTheFullLine) {
    const PhysicalRectI16 rect{{0, 0}, {80, 40}};
    for (const PremultipliedRgbaColor end : {white, PremultipliedRgbaColor{0, 0, 100, 100}}) {
        // The slope moves the ramp sideways from line to line, and both fill flags colour the
        // pixels on either side of it, so there is no gap in the line.
        const LinearGradientCommand command{.start_color = black,
                                            .end_color = end,
                                            .left_clip = -20,
                                            .right_clip = 20,
                                            .slope = 120,
                                            .flags = FROM_TOP_LEFT | FILL_BEFORE | FILL_AFTER};
        // Every seventh line, 0 to 35, meets the ramp at different offsets.
        for (std::int16_t y = 0; y < 40; y += 7) {
            std::vector<Rgb565Pixel> full = fresh_line(80);
            draw_linear_gradient(rect, y, command, full, 0);
            std::vector<Rgb565Pixel> part = fresh_line(80);
            // The last argument says where the span begins within the line. The colours must be
            // worked out from pixel 30 on, not from the start of the buffer.
            draw_linear_gradient(rect, y, command, std::span(part).subspan(30, 25), 30);
            for (std::size_t x = 30; x < 55; ++x) {
                EXPECT_EQ(part[x], full[x]) << y << ", " << x;
            }
            // The pixel just before the span is untouched.
            EXPECT_EQ(part[29], background);
        }
        // The first line's ramp starts 20 pixels into it; the pixels before take the start.
        std::vector<Rgb565Pixel> first = fresh_line(80);
        draw_linear_gradient(rect, 0, command, first, 0);
        EXPECT_EQ(first[19], Rgb565Pixel::from_opaque(black));
        // Twenty pixels into the ramp the colour must already have left the start.
        EXPECT_NE(first[40], Rgb565Pixel::from_opaque(black));
    }
}

TEST(GradientLinesTest, GradientColorAtFollowsTheStops) {
    // Two stops at 0.75 make a hard edge. At exactly 0.75 the earlier stop wins, which gives blue,
    // and past it the colour is the last stop's green.
    const GradientStop stops[] = {
        {{255, 0, 0, 255}, 0.25f}, {{0, 0, 255, 255}, 0.75f}, {{0, 255, 0, 255}, 0.75f}};
    // Before the first stop its colour holds unchanged.
    EXPECT_EQ(gradient_color_at(stops, 0.0f), (Color{255, 0, 0, 255}));
    // Halfway from 0.25 to 0.75 each channel is 127.5, cut down to 127.
    EXPECT_EQ(gradient_color_at(stops, 0.5f), (Color{127, 0, 127, 255}));
    EXPECT_EQ(gradient_color_at(stops, 0.75f), (Color{0, 0, 255, 255}));
    EXPECT_EQ(gradient_color_at(stops, 1.0f), (Color{0, 255, 0, 255}));
    // An empty list of stops gives the default colour.
    EXPECT_EQ(gradient_color_at({}, 0.5f), Color{});
}

TEST(GradientLinesTest, ARadialGradientOfRadiusZeroDoesNotDivideByZero) {
    const PhysicalRectI16 rect{{0, 0}, {5, 5}};
    RadialGradientCommand command{
        .stops = {{{0, 0, 0, 255}, 0}, {{255, 255, 255, 255}, 1}}, .center_x = 2, .center_y = 2};
    // A radius that is not a number must end like a radius of zero: the first stop at the centre
    // and the last stop away from it.
    for (const float radius : {0.0f, std::nanf("")}) {
        command.radius = radius;
        std::vector<Rgb565Pixel> line = fresh_line(5);
        draw_radial_gradient(rect, 2, command, line, 0);
        EXPECT_EQ(line[2], Rgb565Pixel::from_opaque(black)); // at the centre
        EXPECT_EQ(line[0], Rgb565Pixel::from_opaque(white));
    }
}

TEST(GradientLinesTest, RadialGradientsFadeOutwards) {
    const PhysicalRectI16 rect{{10, 10}, {21, 21}};
    const RadialGradientCommand command{.stops = {{{0, 0, 0, 255}, 0}, {{255, 255, 255, 255}, 1}},
                                        .center_x = 10,
                                        .center_y = 10,
                                        .radius = 10};
    std::vector<Rgb565Pixel> line = fresh_line(21);
    draw_radial_gradient(rect, 20, command, line, 0);
    EXPECT_EQ(line[10], Rgb565Pixel::from_opaque(black));
    // Ten pixels from the centre is the full radius, so the last stop is reached.
    EXPECT_EQ(line[0], Rgb565Pixel::from_opaque(white));
    // Five pixels out is half the radius: t = 0.5 gives 127.
    EXPECT_EQ(line[15], Rgb565Pixel::from_rgb(127, 127, 127));
}

TEST(GradientLinesTest, ConicGradientsStartUpwardsAndTurnClockwise) {
    const PhysicalRectI16 rect{{0, 0}, {21, 21}};
    // An odd size of 21 has a middle pixel at 10, so the four directions checked below fall
    // exactly on the axes.
    const ConicGradientCommand command{
        .stops = {{{0, 0, 0, 255}, 0}, {{255, 255, 255, 255}, 1}}, .center_x = 10, .center_y = 10};
    // Draws the whole line and picks one pixel from it, so each check stands alone.
    const auto at = [&](std::int16_t x, std::int16_t y) {
        std::vector<Rgb565Pixel> line = fresh_line(21);
        draw_conic_gradient(rect, y, command, line, 0);
        return line[static_cast<std::size_t>(x)];
    };
    EXPECT_EQ(at(10, 0), Rgb565Pixel::from_opaque(black));       // up: t = 0
    // 0.25 * 255 = 63.75 is cut down to 63, as 191.25 is to 191 on the left.
    EXPECT_EQ(at(20, 10), Rgb565Pixel::from_rgb(63, 63, 63));    // right: t = 0.25
    EXPECT_EQ(at(10, 20), Rgb565Pixel::from_rgb(127, 127, 127)); // down: t = 0.5
    EXPECT_EQ(at(0, 10), Rgb565Pixel::from_rgb(191, 191, 191));  // left: t = 0.75
}

TEST(GradientLinesTest, GradientsWithoutStopsDrawNothing) {
    const PhysicalRectI16 rect{{0, 0}, {4, 4}};
    std::vector<Rgb565Pixel> line = fresh_line(4);
    // With no stops there is no colour to take, so both calls must leave the line as it is.
    draw_radial_gradient(rect, 1, RadialGradientCommand{.radius = 3}, line, 0);
    draw_conic_gradient(rect, 1, ConicGradientCommand{}, line, 0);
    for (const Rgb565Pixel pixel : line) {
        EXPECT_EQ(pixel, background);
    }
}

using GradientLinesDeathTest = ::testing::Test;

TEST_F(GradientLinesDeathTest, ALinearBandOfHeightZeroIsADivisionByZero) {
    const PhysicalRectI16 rect{{0, 0}, {4, 4}};
    std::vector<Rgb565Pixel> line = fresh_line(4);
    // Clips of -2 at both ends use up the four lines: 4 - 2 - 2 = 0. The process must end with
    // this message, which callers avoid by keeping at least one line in the band.
    EXPECT_DEATH(draw_linear_gradient(rect, 1, vertical(-2, -2, 0), line, 0),
                 "attempt to divide by zero");
}

} // namespace
} // namespace korva
