/*
 * Checks the arithmetic behind rounded clips without building a scene. Coverage runs from 0 to 255
 * and is asked for one row at a time, from RoundedClipEdges for one clip and from RoundedClipLine
 * for a list of them. The rounded rectangle's own line drawing is the reference for a single clip,
 * and the single-clip edges are the reference for nested ones. Each test builds its own clips or
 * pixels, so the order of the tests does not matter.
 */
#include "renderers/software/rounded_clip.h"
#include "renderers/software/rounded_rectangle_line.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

PhysicalRectI16 rect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    return {{x, y}, {w, h}};
}

constexpr Rgb565Pixel black{0};
constexpr Rgb565Pixel white{0xFFFF};

// Every line of a clip lets through exactly what the rounded rectangle of its shape paints: an
// opaque white shape over black shows the coverage of each pixel.
TEST(RoundedClipTest, TheCoverageOfEveryPixelIsThatOfTheRoundedRectangle) {
    // The third shape is 20 wide with radii of 10, so its arcs meet with no straight edge between
    // them; the fourth has a single row between its corners, 9 - 4 - 4.
    const RoundedClip clips[] = {
        {rect(3, 2, 40, 30), {12, 12, 12, 12}},
        {rect(0, 0, 33, 41), {16, 0, 5, 9}},
        {rect(5, 1, 20, 60), {10, 10, 10, 10}},
        {rect(2, 3, 50, 9), {4, 4, 4, 4}},
    };
    const PremultipliedRgbaColor opaque{255, 255, 255, 255};
    for (const RoundedClip& clip : clips) {
        SCOPED_TRACE(testing::Message() << clip.rect.min_x() << "," << clip.rect.min_y() << " "
                                        << clip.rect.width() << "x" << clip.rect.height());
        const RoundedRectangle shape{.radius = clip.radius, .inner_color = opaque};
        for (std::int16_t y = clip.rect.min_y(); y < clip.rect.max_y(); ++y) {
            std::vector<Rgb565Pixel> line(static_cast<std::size_t>(clip.rect.width()), black);
            draw_rounded_rectangle_line(clip.rect, y, shape, line, 0, 0);
            const RoundedClipLine through(std::span(&clip, 1), y);
            for (std::int16_t i = 0; i < clip.rect.width(); ++i) {
                // The buffer starts at the clip's left edge while coverage() takes an absolute x,
                // hence min_x + i. Blending the scaled white over black puts the expected value
                // through RGB565 as well, so the two compare exactly.
                Rgb565Pixel expected = black;
                expected.blend(opaque.scaled(through.coverage(clip.rect.min_x() + i)));
                ASSERT_EQ(line[static_cast<std::size_t>(i)], expected) << "at " << i << "," << y;
            }
        }
    }
}

TEST(RoundedClipTest, ALineShowsNothingOutsideItsRectangleAndAllOfItBetweenTheCorners) {
    const RoundedClip clip{rect(10, 20, 40, 30), {8, 8, 8, 8}};
    // The rows just above and just below the clip: it spans 20 to 49, since 20 + 30 = 50 is
    // exclusive.
    for (const std::int16_t y : {std::int16_t{19}, std::int16_t{50}}) {
        const RoundedClipEdges outside = RoundedClipEdges::on_line(clip, y);
        EXPECT_GE(outside.visible_begin(), outside.visible_end()) << y;
    }
    // Row 35 lies between the corner rows, 20 to 27 and 42 to 49, so the visible and full spans
    // coincide.
    const RoundedClipEdges middle = RoundedClipEdges::on_line(clip, 35);
    EXPECT_EQ(middle.visible_begin(), 10);
    EXPECT_EQ(middle.full_begin(), 10);
    EXPECT_EQ(middle.full_end(), 50);
    EXPECT_EQ(middle.visible_end(), 50);
    const RoundedClipEdges top = RoundedClipEdges::on_line(clip, 20);
    EXPECT_GT(top.visible_begin(), 10);
    EXPECT_LT(top.visible_end(), 50);
    EXPECT_EQ(top.coverage(10), 0u);
    EXPECT_EQ(top.coverage(30), 255u);
}

// Nested clips: a pixel shows through both by the product of their coverages, and only where
// both cover it whole does the line count as fully covered.
TEST(RoundedClipTest, NestedClipsMultiplyTheirCoverage) {
    const RoundedClip clips[] = {
        {rect(0, 0, 40, 40), {20, 20, 20, 20}},
        {rect(10, 0, 40, 40), {12, 12, 12, 12}},
    };
    const std::int16_t y = 4;
    const RoundedClipLine both(clips, y);
    const RoundedClipEdges outer = RoundedClipEdges::on_line(clips[0], y);
    const RoundedClipEdges inner = RoundedClipEdges::on_line(clips[1], y);
    EXPECT_EQ(both.visible_begin(), std::max(outer.visible_begin(), inner.visible_begin()));
    EXPECT_EQ(both.visible_end(), std::min(outer.visible_end(), inner.visible_end()));
    EXPECT_EQ(both.full_begin(), std::max(outer.full_begin(), inner.full_begin()));
    EXPECT_EQ(both.full_end(), std::min(outer.full_end(), inner.full_end()));
    // Columns 0 to 9 lie left of the second clip and 40 to 49 right of the first, so the product
    // is also checked where only one clip reaches. The division drops the fraction: 128 and 128
    // give 64.
    for (std::int32_t x = 0; x < 50; ++x) {
        EXPECT_EQ(both.coverage(x), outer.coverage(x) * inner.coverage(x) / 255) << x;
    }
}

TEST(RoundedClipTest, ARectangleAwayFromTheCornersIsCoveredWhole) {
    // The radii run clockwise from the top left, so the corner squares are 20, 0, 10 and 30 wide.
    // A rectangle touching a square by one pixel already counts as not whole: the one at 19,19
    // meets the top-left square only in its innermost pixel, which the arc does not cut.
    const RoundedClip clip{rect(0, 0, 100, 60), {20, 0, 10, 30}};
    const struct {
        const char* name;
        PhysicalRectI16 inside;
        bool whole;
    } cases[] = {
        {"down into the bottom-left corner", rect(20, 0, 60, 60), false},
        {"between the corners", rect(30, 10, 50, 20), true},
        {"square top-right corner", rect(80, 0, 20, 20), true},
        {"into the top-left corner", rect(19, 19, 10, 10), false},
        {"into the bottom-right corner", rect(88, 48, 5, 5), false},
        {"into the bottom-left corner", rect(29, 30, 20, 20), false},
        {"beyond the rectangle", rect(30, 10, 80, 20), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clip.covers_whole(c.inside), c.whole);
    }
}

TEST(RoundedClipTest, TheStackGoesBackToAnEnclosingDepthAndKeepsItsFirstClips) {
    RoundedClipStack stack;
    const RoundedClip a{rect(0, 0, 10, 10), {2, 2, 2, 2}};
    const RoundedClip b{rect(1, 1, 8, 8), {3, 3, 3, 3}};
    stack.push(a);
    stack.push(b);
    EXPECT_EQ(stack.depth(), 2u);
    stack.set_depth(1);
    ASSERT_EQ(stack.clips().size(), 1u);
    EXPECT_EQ(stack.clips()[0], a);
    stack.push(b);
    EXPECT_EQ(stack.clips()[1], b);
    // Never deeper than it is.
    stack.set_depth(5);
    EXPECT_EQ(stack.depth(), 2u);
    // Pushes beyond MAX_CLIPS must leave the depth at the limit and the outermost clip in place.
    for (std::size_t i = 0; i < 2 * RoundedClipLine::MAX_CLIPS; ++i) {
        stack.push(b);
    }
    EXPECT_EQ(stack.depth(), RoundedClipLine::MAX_CLIPS);
    EXPECT_EQ(stack.clips()[0], a);
}

TEST(RoundedClipTest, MixingByCoverageMovesEachFieldFromBeforeToAfter) {
    const Rgb565Pixel before = Rgb565Pixel::from_rgb(0xF8, 0x00, 0x80);
    const Rgb565Pixel after = Rgb565Pixel::from_rgb(0x00, 0xFC, 0x10);
    EXPECT_EQ(mix_by_coverage(before, after, 0), before);
    EXPECT_EQ(mix_by_coverage(before, after, 255), after);
    EXPECT_EQ(mix_by_coverage(before, before, 100), before);
    // Every field moves monotonically with the coverage.
    Rgb565Pixel last = before;
    // Equal neighbours are allowed because a five-bit field has only 32 levels, so a step of 8
    // need not move it.
    for (std::uint32_t c = 8; c <= 255; c += 8) {
        const Rgb565Pixel now = mix_by_coverage(before, after, c);
        EXPECT_LE(now.red(), last.red()) << c;
        EXPECT_GE(now.green(), last.green()) << c;
        EXPECT_LE(now.blue(), last.blue()) << c;
        last = now;
    }
    // 128/255 of 31 is 15.56 and of 63 is 31.62; the expected fields are 15 (0x78) and 31 (0x7C),
    // so the fraction is dropped, not rounded to nearest.
    EXPECT_EQ(mix_by_coverage(black, white, 128), Rgb565Pixel::from_rgb(0x78, 0x7C, 0x78));
}

} // namespace
} // namespace korva
