/*
 * Checks how two layout constraints combine into one that satisfies both, and how the minimum and
 * maximum helpers treat not-a-number. The merge tests compare whole structs, while the helper test
 * runs a table of float pairs.
 */
#include "core/layout/layout_info.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace korva {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Upper bounds and stretch take the smaller value, lower bounds and the preferred size the larger:
// max 200 and 150 give 150, min 10 and 20 give 20. Each side wins some fields, so returning either
// input unchanged would fail.
TEST(LayoutInfoTest, MergeKeepsTheTighterBoundOfEachSide) {
    const LayoutInfo a{
        .max = 200, .max_percent = 80, .min = 10, .min_percent = 5, .preferred = 50, .stretch = 2};
    const LayoutInfo b{.max = 150,
                       .max_percent = 90,
                       .min = 20,
                       .min_percent = 1,
                       .preferred = 40,
                       .stretch = 0.5f};
    const LayoutInfo expected{.max = 150,
                              .max_percent = 80,
                              .min = 20,
                              .min_percent = 5,
                              .preferred = 50,
                              .stretch = 0.5f};
    EXPECT_EQ(a.merge(b), expected);
    // Merging must not depend on the order of the operands, and + must agree with merge.
    EXPECT_EQ(b.merge(a), expected);
    EXPECT_EQ(a + b, expected);
}

// A not-a-number field on either side loses to the other side's field, so a broken binding on
// one side cannot erase the constraints of the other.
TEST(LayoutInfoTest, MergeIgnoresNotANumberOnEitherSide) {
    const LayoutInfo numbers{.max = 150,
                             .max_percent = 90,
                             .min = 20,
                             .min_percent = 5,
                             .preferred = 40,
                             .stretch = 0.5f};
    const LayoutInfo nans{.max = NaN,
                          .max_percent = NaN,
                          .min = NaN,
                          .min_percent = NaN,
                          .preferred = NaN,
                          .stretch = NaN};
    EXPECT_EQ(numbers.merge(nans), numbers);
    EXPECT_EQ(nans.merge(numbers), numbers);
    // With no number on either side the result stays not-a-number. It compares unequal even to
    // itself, hence isnan instead of an equality check.
    EXPECT_TRUE(std::isnan(nans.merge(nans).min));
}

struct MinMaxCase {
    float a;
    float b;
    float min;
    float max;
};

// A plain a < b ? a : b returns b whenever either operand is not-a-number, so the rows put it on
// each side in turn. Infinity counts as a number and wins both results.
TEST(LayoutInfoTest, MinimaAndMaximaSkipNotANumber) {
    const MinMaxCase cases[] = {
        {1, 2, 1, 2},
        {2, 1, 1, 2},
        {NaN, 3, 3, 3},
        {3, NaN, 3, 3},
        {-std::numeric_limits<float>::infinity(), NaN, -std::numeric_limits<float>::infinity(),
         -std::numeric_limits<float>::infinity()},
    };
    for (const MinMaxCase& c : cases) {
        EXPECT_EQ(min_ignoring_nan(c.a, c.b), c.min) << c.a << ", " << c.b;
        EXPECT_EQ(max_ignoring_nan(c.a, c.b), c.max) << c.a << ", " << c.b;
    }
}

} // namespace
} // namespace korva
