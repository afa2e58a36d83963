#include "renderers/software/rounded_rectangle_line.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

constexpr Rgb565Pixel background{0x0000};
constexpr PremultipliedRgbaColor white{255, 255, 255, 255};
constexpr PremultipliedRgbaColor red{255, 0, 0, 255};

// Draws line y of a command over the whole width of rect into a fresh line.
std::vector<Rgb565Pixel> draw_line(const PhysicalRectI16& rect, std::int16_t y,
                                   const RoundedRectangle& command) {
    std::vector<Rgb565Pixel> line(static_cast<std::size_t>(rect.width()), background);
    draw_rounded_rectangle_line(rect, y, command, line, 0, 0);
    return line;
}

RoundedRectangle uniform(std::int16_t radius, std::int16_t border) {
    return {.radius = {radius, radius, radius, radius},
            .width = border,
            .border_color = red,
            .inner_color = white};
}

TEST(RoundedRectangleLineTest, MiddleLinesAreBorderThenInnerThenBorder) {
    const PhysicalRectI16 rect{{0, 0}, {20, 20}};
    const std::vector<Rgb565Pixel> line = draw_line(rect, 10, uniform(5, 2));
    for (std::size_t x = 0; x < line.size(); ++x) {
        const bool border = x < 2 || x >= 18;
        EXPECT_EQ(line[x], Rgb565Pixel::from_opaque(border ? red : white)) << x;
    }
}

TEST(RoundedRectangleLineTest, TheTopLineOfACornerIsAntiAliasedAndSymmetric) {
    const PhysicalRectI16 rect{{0, 0}, {30, 30}};
    const std::vector<Rgb565Pixel> line = draw_line(rect, 0, uniform(10, 0));
    EXPECT_EQ(line[0], background);
    EXPECT_EQ(line[15], Rgb565Pixel::from_opaque(white));
    bool partial = false;
    for (std::size_t x = 0; x < line.size(); ++x) {
        EXPECT_EQ(line[x], line[line.size() - 1 - x]) << x;
        partial = partial || (line[x] != background && line[x] != Rgb565Pixel::from_opaque(white));
    }
    EXPECT_TRUE(partial);
    // The coverage grows towards the middle.
    for (std::size_t x = 1; x < 15; ++x) {
        EXPECT_GE(line[x].green(), line[x - 1].green()) << x;
    }
}

TEST(RoundedRectangleLineTest, ARadiusOnOneSideOnlyLeavesTheOtherEdgeStraight) {
    const PhysicalRectI16 rect{{0, 0}, {30, 30}};
    RoundedRectangle command = uniform(0, 0);
    command.radius.top_right = 10;
    command.radius.bottom_right = 10;
    const std::vector<Rgb565Pixel> line = draw_line(rect, 1, command);
    EXPECT_EQ(line[0], Rgb565Pixel::from_opaque(white));
    EXPECT_EQ(line[15], Rgb565Pixel::from_opaque(white));
    EXPECT_NE(line[29], Rgb565Pixel::from_opaque(white));
    EXPECT_EQ(line[29], background);
    bool partial = false;
    for (std::size_t x = 20; x < 30; ++x) {
        partial = partial || (line[x] != background && line[x] != Rgb565Pixel::from_opaque(white));
    }
    EXPECT_TRUE(partial);
}

TEST(RoundedRectangleLineTest, ABorderWiderThanTheRadiusHasAStraightInnerEdge) {
    const PhysicalRectI16 rect{{0, 0}, {40, 40}};
    const RoundedRectangle command = uniform(4, 8);
    for (std::int16_t y = 8; y < 32; ++y) {
        const std::vector<Rgb565Pixel> line = draw_line(rect, y, command);
        EXPECT_EQ(line[7], Rgb565Pixel::from_opaque(red)) << y;
        EXPECT_EQ(line[8], Rgb565Pixel::from_opaque(white)) << y;
        EXPECT_EQ(line[31], Rgb565Pixel::from_opaque(white)) << y;
        EXPECT_EQ(line[32], Rgb565Pixel::from_opaque(red)) << y;
    }
    // Inside the top border band the whole line between the corners is border.
    const std::vector<Rgb565Pixel> band = draw_line(rect, 6, command);
    EXPECT_EQ(band[20], Rgb565Pixel::from_opaque(red));
}

TEST(RoundedRectangleLineTest, ANegativeBorderWidthDrawsNothing) {
    const PhysicalRectI16 rect{{0, 0}, {20, 20}};
    for (const Rgb565Pixel pixel : draw_line(rect, 10, uniform(5, -1))) {
        EXPECT_EQ(pixel, background);
    }
}

// A span in the middle of a wider command draws what the full line draws there, and nothing
// outside it.
TEST(RoundedRectangleLineTest, ASpanDrawsItsPartOfTheFullLine) {
    const PhysicalRectI16 rect{{10, 5}, {40, 30}};
    const RoundedRectangle command = uniform(12, 3);
    for (std::int16_t y = 5; y < 35; y += 3) {
        const std::vector<Rgb565Pixel> full = draw_line(rect, y, command);
        std::vector<Rgb565Pixel> part(44, background);
        const std::span<Rgb565Pixel> span(part.data() + 2, 7);
        draw_rounded_rectangle_line(rect, y, command, span, 2, 31);
        EXPECT_EQ(part[0], background);
        EXPECT_EQ(part[1], background);
        EXPECT_EQ(part[9], background);
        for (std::size_t i = 0; i < span.size(); ++i) {
            EXPECT_EQ(span[i], full[2 + i]) << y << ", " << i;
        }
    }
}

// Wherever a dirty region cuts a line, the pixels drawn are those of the whole line: also when
// the span starts inside the right corner's anti-aliased edge, or ends inside the left one's.
TEST(RoundedRectangleLineTest, EverySpanOfEveryLineDrawsWhatTheWholeLineDraws) {
    struct Case {
        PhysicalBorderRadiusI16 radius;
        std::int16_t border;
    };
    const Case cases[] = {
        {{12, 12, 12, 12}, 0}, {{12, 12, 12, 12}, 3}, {{4, 14, 9, 0}, 2}, {{0, 15, 15, 0}, 0}};
    const PhysicalRectI16 rect{{0, 0}, {31, 30}};
    for (const Case& c : cases) {
        const RoundedRectangle command{
            .radius = c.radius, .width = c.border, .border_color = red, .inner_color = white};
        for (std::int16_t y = 0; y < 30; ++y) {
            const std::vector<Rgb565Pixel> full = draw_line(rect, y, command);
            for (std::int16_t begin = 0; begin < 31; ++begin) {
                for (std::int16_t end = static_cast<std::int16_t>(begin + 1); end <= 31; ++end) {
                    std::vector<Rgb565Pixel> part(31, background);
                    const std::span<Rgb565Pixel> span(part.data() + begin,
                                                      static_cast<std::size_t>(end - begin));
                    draw_rounded_rectangle_line(rect, y, command, span, begin,
                                                static_cast<std::int16_t>(31 - end));
                    for (std::int16_t x = begin; x < end; ++x) {
                        ASSERT_EQ(part[x], full[x]) << "line " << y << ", span " << begin << " to "
                                                    << end << ", pixel " << x;
                    }
                }
            }
        }
    }
}

// A command clipped on its left and top draws the lines of the full shape shifted.
TEST(RoundedRectangleLineTest, ClipsPlaceTheDrawnRectangleInsideTheShape) {
    const PhysicalRectI16 shape{{0, 0}, {30, 30}};
    const RoundedRectangle command = uniform(10, 2);
    RoundedRectangle clipped = command;
    clipped.left_clip = 5;
    clipped.top_clip = 4;
    const PhysicalRectI16 drawn{{5, 4}, {25, 26}};
    for (std::int16_t y = 4; y < 30; y += 5) {
        const std::vector<Rgb565Pixel> full = draw_line(shape, y, command);
        std::vector<Rgb565Pixel> part(25, background);
        draw_rounded_rectangle_line(drawn, y, clipped, part, 0, 0);
        for (std::size_t x = 0; x < part.size(); ++x) {
            EXPECT_EQ(part[x], full[x + 5]) << y << ", " << x;
        }
    }
}

using RoundedRectangleLineDeathTest = ::testing::Test;

TEST_F(RoundedRectangleLineDeathTest, ANegativePositionIsAnOverflow) {
    const PhysicalRectI16 rect{{0, 0}, {20, 20}};
    RoundedRectangle command = uniform(5, 1);
    command.left_clip = -3;
    std::vector<Rgb565Pixel> line(20);
    EXPECT_DEATH(draw_rounded_rectangle_line(rect, 10, command, line, 0, 0), "Overflow -3");
}

} // namespace
} // namespace korva
