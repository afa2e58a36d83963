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
    // The line is as long as rect is wide, so no pixels are left out before or after the span and
    // both offsets are zero.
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
        // Equal neighbours are allowed, since several outer columns can be plain background and
        // the inner ones are fully white.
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
        // The offsets and the span add up to the width of rect: 2 + 7 + 31 = 40. The buffer has
        // spare pixels around the span, so a write just outside it shows at index 1 or 9.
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
    // With no pixels left out before the span, the clip alone puts the first pixel at -3.
    // EXPECT_DEATH runs the call in a child process and matches the text against its stderr.
    command.left_clip = -3;
    std::vector<Rgb565Pixel> line(20);
    EXPECT_DEATH(draw_rounded_rectangle_line(rect, 10, command, line, 0, 0), "Overflow -3");
}

// Drawn line after line over a background that changes from line to line, with spans that
// change their length and place, the lines of a command are each what the single-line drawing
// gives: a straight line repeats the last one's fills only where it would paint them anyway.
TEST(RoundedRectangleLinesTest, EveryLineIsWhatTheSingleLineDrawingGives) {
    constexpr PremultipliedRgbaColor half_blue{0, 0, 128, 128};
    struct Case {
        const char* name;
        RoundedRectangle command;
    };
    const Case cases[] = {
        {"uniform with a border", uniform(6, 2)},
        {"no radius", uniform(0, 3)},
        {"border wider than the radius", uniform(2, 5)},
        {"no border", uniform(8, 0)},
        {"translucent inside",
         {.radius = {4, 4, 4, 4}, .width = 2, .border_color = red, .inner_color = half_blue}},
        {"transparent inside",
         {.radius = {4, 4, 4, 4}, .width = 1, .border_color = half_blue, .inner_color = {}}},
        {"different corners",
         {.radius = {9, 0, 3, 6}, .width = 2, .border_color = red, .inner_color = white}},
        {"clipped",
         {.radius = {7, 7, 7, 7},
          .width = 2,
          .border_color = red,
          .inner_color = half_blue,
          .left_clip = 3,
          .right_clip = 2,
          .top_clip = 4,
          .bottom_clip = 5}},
        {"no border drawn", {.radius = {3, 3, 3, 3}, .width = -1, .inner_color = white}},
    };
    const PhysicalRectI16 rect{{2, 3}, {40, 36}};
    // The span of each line as (first pixel, length) within the rectangle's width: whole lines,
    // then runs of equal spans, then spans that move.
    const auto span_of = [&](std::int16_t y) -> std::pair<std::int16_t, std::int16_t> {
        const std::int16_t line = static_cast<std::int16_t>(y - rect.min_y());
        if (line < 12) {
            return {0, rect.width()};
        }
        if (line < 24) {
            return {5, 20};
        }
        return {static_cast<std::int16_t>(line % 7), static_cast<std::int16_t>(30 - line % 5)};
    };
    for (const Case& c : cases) {
        RoundedRectangleLines lines(rect, c.command);
        // A line is repeated while the straight run lasts and the span stays, as the renderer
        // does; every line gets a background of its own, so that a repeated blend would show.
        const auto background_of = [](std::int16_t y) {
            return Rgb565Pixel{static_cast<std::uint16_t>(y * 977)};
        };
        std::int16_t repeatable_until = rect.min_y();
        std::pair<std::int16_t, std::int16_t> repeated_span;
        for (std::int16_t y = rect.min_y(); y < rect.max_y(); ++y) {
            const auto [first, length] = span_of(y);
            const auto extra_right = static_cast<std::int16_t>(rect.width() - first - length);
            std::vector<Rgb565Pixel> expected(static_cast<std::size_t>(length), background_of(y));
            std::vector<Rgb565Pixel> actual = expected;
            draw_rounded_rectangle_line(rect, y, c.command, expected, first, extra_right);
            if (y < repeatable_until && repeated_span == span_of(y)) {
                lines.repeat(actual);
            } else if (lines.draw(y, actual, first, extra_right)) {
                repeatable_until = lines.straight_run_end(y, rect.max_y());
                repeated_span = span_of(y);
            } else {
                repeatable_until = rect.min_y();
            }
            ASSERT_EQ(actual, expected) << c.name << ", line " << y;
        }
    }
}

} // namespace
} // namespace korva
