#include "board/simulator/frame_difference.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva::sim {
namespace {

TEST(FrameDifferenceTest, CountsTheDifferingPixelsAndMarksThemRed) {
    const std::vector<Rgb565Pixel> expected(6, Rgb565Pixel::from_rgb(200, 200, 200));
    std::vector<Rgb565Pixel> actual = expected;
    actual[1] = Rgb565Pixel::from_rgb(0, 0, 0);       // far off
    actual[4] = Rgb565Pixel::from_rgb(200, 200, 208); // one step of blue
    const FrameDifference difference = frame_difference(actual, expected);
    EXPECT_EQ(difference.differing, 2u);
    // An equal pixel turns a dim grey: its fields within RGB565's steps of each other.
    const Rgb565Pixel equal = difference.image[0];
    for (int field : {equal.red(), equal.green(), equal.blue()}) {
        EXPECT_NEAR(field, equal.green(), 8);
        EXPECT_LT(field, 200 / 2);
    }
    for (std::size_t i : {1u, 4u}) {
        EXPECT_EQ(difference.image[i].green(), 0) << i;
        EXPECT_GE(difference.image[i].red(), 128) << i;
    }
    EXPECT_GT(difference.image[1].red(), difference.image[4].red()); // larger difference, brighter
}

TEST(FrameDifferenceTest, EqualFramesHaveNoDifference) {
    const std::vector<Rgb565Pixel> frame(4, Rgb565Pixel::from_rgb(10, 20, 30));
    EXPECT_EQ(frame_difference(frame, frame).differing, 0u);
}

} // namespace
} // namespace korva::sim
