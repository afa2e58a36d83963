/*
 * Checks the unit-tagged geometry types twice: at compile time, that logical and physical values
 * do not mix, and at run time, that conversions and arithmetic give the right numbers. The
 * concepts turn "this expression does not compile" into a boolean that static_assert can test. A
 * ScaleFactor is the bridge between the units: multiplying leads from logical to physical,
 * dividing leads back.
 */
#include "core/geometry/lengths.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

// Mixing units must not compile; these concepts make that checkable.
template <typename A, typename B>
concept Addable = requires(A a, B b) {
    a + b;
};
template <typename A, typename B>
concept Subtractable = requires(A a, B b) {
    a - b;
};
template <typename A, typename B>
concept Intersectable = requires(A a, B b) {
    a.intersection(b);
};
template <typename A, typename B>
concept Multipliable = requires(A a, B b) {
    a* b;
};
template <typename A, typename B>
concept Dividable = requires(A a, B b) {
    a / b;
};
// Tests implicit conversion alone; an explicit constructor, such as LogicalLength(3), does not
// count.
template <typename From, typename To>
concept Convertible = std::is_convertible_v<From, To>;

static_assert(Addable<LogicalPoint, LogicalVector>);
static_assert(!Addable<LogicalPoint, PhysicalVector>);
// Two positions have no meaningful sum; a point is moved by a vector, and the difference of two
// points is a vector.
static_assert(!Addable<LogicalPoint, LogicalPoint>);
static_assert(Addable<LogicalLength, LogicalLength>);
static_assert(!Addable<LogicalLength, PhysicalLength>);
// A bare number carries no unit, so it must be wrapped in a length first.
static_assert(!Addable<LogicalLength, float>);
static_assert(!Subtractable<LogicalPoint, PhysicalPoint>);
static_assert(!Addable<LogicalSize, PhysicalSizeF32>);
static_assert(Intersectable<LogicalRect, LogicalRect>);
static_assert(!Intersectable<LogicalRect, PhysicalRect>);
static_assert(!Intersectable<LogicalBox, PhysicalBox>);
static_assert(!Convertible<LogicalRect, PhysicalRect>);
static_assert(!Convertible<float, LogicalLength>);
// Even within one unit, changing the coordinate type takes an explicit cast.
static_assert(!Convertible<PhysicalRectI16, PhysicalRectI32>);

// The scale factor goes one way by multiplication and back by division, and no other way.
static_assert(Multipliable<LogicalRect, ScaleFactor>);
static_assert(!Multipliable<PhysicalRect, ScaleFactor>);
static_assert(Dividable<PhysicalRect, ScaleFactor>);
static_assert(!Dividable<LogicalRect, ScaleFactor>);
// The result type is pinned too, so a conversion that kept the old unit tag would fail here.
static_assert(std::is_same_v<decltype(LogicalPoint{} * ScaleFactor(2)), PhysicalPoint>);
static_assert(std::is_same_v<decltype(PhysicalSizeF32{} / ScaleFactor(2)), LogicalSize>);
static_assert(std::is_same_v<decltype(LogicalLength{} * ScaleFactor(2)), PhysicalLength>);
static_assert(
    std::is_same_v<decltype(LogicalBorderRadius{} * ScaleFactor(2)), PhysicalBorderRadius>);
// An integer rectangle that is already physical cannot be scaled again.
static_assert(!Multipliable<PhysicalRectI16, ScaleFactor>);

TEST(LengthsTest, ScaleFactorConvertsEveryTypeBothWays) {
    // Scaling by 2 is exact in binary floating point, so plain equality is enough throughout.
    const ScaleFactor scale(2.0f);
    EXPECT_EQ(LogicalLength(3) * scale, PhysicalLength(6));
    EXPECT_EQ(PhysicalLength(6) / scale, LogicalLength(3));
    EXPECT_EQ((LogicalPoint{1, 2} * scale), (PhysicalPoint{2, 4}));
    EXPECT_EQ((LogicalVector{-1, 2} * scale), (PhysicalVector{-2, 4}));
    EXPECT_EQ((PhysicalSizeF32{10, 6} / scale), (LogicalSize{5, 3}));
    EXPECT_EQ((LogicalRect{{1, 2}, {3, 4}} * scale), (PhysicalRect{{2, 4}, {6, 8}}));
    EXPECT_EQ((LogicalBox{{1, 2}, {3, 4}} * scale), (PhysicalBox{{2, 4}, {6, 8}}));
    EXPECT_EQ((LogicalEdges{1, 2, 3, 4} * scale), (Edges<float, PhysicalPx>{2, 4, 6, 8}));
}

TEST(LengthsTest, PhysicalToLogicalDividesRatherThanMultipliesByTheInverse) {
    // 1 / 3 is not exact, so x * (1 / 3) and x / 3 differ for this x.
    const ScaleFactor scale(3.0f);
    const float x = 0.3f;
    // Guards the test itself: if both calculations gave the same float for this x, the next check
    // could not tell them apart.
    ASSERT_NE(x * scale.inverse().get(), x / 3.0f);
    EXPECT_EQ((PhysicalLength(x) / scale).get(), x / 3.0f);
}

TEST(LengthsTest, CompositeValuesAnswerTheirLengths) {
    const LogicalRect rect{{1, 2}, {30, 40}};
    EXPECT_EQ(rect.origin.x_length(), LogicalLength(1));
    EXPECT_EQ(rect.origin.y_length(), LogicalLength(2));
    EXPECT_EQ(rect.width_length(), LogicalLength(30));
    EXPECT_EQ(rect.height_length(), LogicalLength(40));
    EXPECT_EQ(rect.size_length(), (LogicalSize{30, 40}));
    EXPECT_EQ(LogicalSize::from_lengths(LogicalLength(5), LogicalLength(6)), (LogicalSize{5, 6}));
    // Dividing two lengths of the same unit cancels it and leaves a plain ratio, 6 / 4 = 1.5.
    EXPECT_EQ(LogicalLength(6) / LogicalLength(4), 1.5f);
}

TEST(LengthsTest, PointsAndVectorsKeepTheirRoles) {
    const LogicalPoint a{1, 2};
    const LogicalPoint b{4, 6};
    const LogicalVector d = b - a;
    EXPECT_EQ(d, (LogicalVector{3, 4}));
    EXPECT_EQ(a + d, b);
    EXPECT_EQ(b - d, a);
    // The vector (3, 4) has length 5, the square root of 9 + 16.
    EXPECT_EQ(d.length(), 5.0f);
    // Rounding sends halves away from zero, whereas the cast below cuts towards zero: -1.5 rounds
    // to -2, but -1.9 casts to -1.
    EXPECT_EQ((LogicalPoint{1.5f, -1.5f}.round()), (LogicalPoint{2, -2}));
    EXPECT_EQ((LogicalPoint{1.9f, -1.9f}.cast<std::int16_t>()),
              (Point2D<std::int16_t, LogicalPx>{1, -1}));
}

TEST(LengthsTest, AngleOfAVectorFromTheXAxis) {
    EXPECT_FLOAT_EQ((LogicalVector{0, 1}.angle_from_x_axis()), 1.5707964f);
    EXPECT_FLOAT_EQ((LogicalVector{-1, 0}.angle_from_x_axis()), 3.1415927f);
    // The angle is signed: a negative y gives a negative angle, here minus a quarter of pi.
    EXPECT_FLOAT_EQ((LogicalVector{1, -1}.angle_from_x_axis()), -0.7853982f);
}

TEST(LengthsTest, SizesAreEmptyUnlessBothExtentsArePositive) {
    EXPECT_FALSE((LogicalSize{1, 1}.is_empty()));
    EXPECT_TRUE((LogicalSize{0, 1}.is_empty()));
    EXPECT_TRUE((LogicalSize{1, -1}.is_empty()));
    // Comparisons with NaN are false, so emptiness has to be tested as "not both greater than
    // zero"; a test for "either at most zero" would let NaN through.
    EXPECT_TRUE((LogicalSize{std::numeric_limits<float>::quiet_NaN(), 1}.is_empty()));
}

} // namespace
} // namespace korva
