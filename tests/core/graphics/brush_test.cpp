/*
 * Checks how a Brush, which holds either a plain colour or one kind of gradient, reports its kind,
 * colour and equality, and how copies of it behave. Tests build a brush from a gradient and read
 * it back through the accessor for that kind, such as linear(), which must be non-null before it
 * is dereferenced. The later tests cover storage: copying or assigning a gradient brush passes on
 * the same stop array, so no stops are duplicated.
 */
#include "core/base/allocator.h"
#include "core/graphics/brush.h"

#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

const Color red = Color::from_rgb_u8(255, 0, 0);
const Color blue = Color::from_rgb_u8(0, 0, 255);
const GradientStop two_stops[] = {{red, 0}, {blue, 1}};

// A brush is a kind byte and one word.
static_assert(sizeof(Brush) == 2 * sizeof(void*));
// The gradient is a single word, so it fits the one payload word a Brush has next to its kind.
static_assert(sizeof(LinearGradientBrush) == sizeof(void*));
static_assert(static_cast<int>(BrushKind::Conic) == 3);

TEST(BrushTest, DefaultIsSolidTransparent) {
    const Brush brush;
    EXPECT_EQ(brush.kind(), BrushKind::Solid);
    EXPECT_EQ(brush.color(), Color{});
    EXPECT_EQ(brush, Brush(Color{}));
}

TEST(BrushTest, ColorOfAGradientIsItsFirstStop) {
    EXPECT_EQ(Brush(LinearGradientBrush(90, two_stops)).color(), red);
    EXPECT_EQ(Brush(RadialGradientBrush::circle(two_stops)).color(), red);
    EXPECT_EQ(Brush(ConicGradientBrush(0, 1, 1, two_stops)).color(), red);
    // With no stops there is no first colour to take, so the answer is the default transparent
    // Color.
    EXPECT_EQ(Brush(LinearGradientBrush(90, {})).color(), Color{});
}

TEST(BrushTest, WithAlphaKeepsTheKind) {
    EXPECT_EQ(Brush(red).with_alpha(0.5f), Brush(red.with_alpha(0.5f)));
    const Brush faded = Brush(LinearGradientBrush(90, two_stops)).with_alpha(0.5f);
    ASSERT_NE(faded.linear(), nullptr);
    EXPECT_EQ(faded.linear()->angle(), 90.0f);
    EXPECT_EQ(faded.color(), red.with_alpha(0.5f));
    // The second stop is checked too, because color() shows just the first and would miss a change
    // applied to that one alone.
    EXPECT_EQ(faded.linear()->stops()[1].color, blue.with_alpha(0.5f));
}

TEST(BrushTest, EqualityNeedsTheSameKind) {
    const Brush linear(LinearGradientBrush(0, two_stops));
    // Angle, centre and stops say nothing here: with a different kind the brushes differ even
    // though both use the same two stops.
    const Brush conic(ConicGradientBrush(0, 0, 0, two_stops));
    EXPECT_NE(linear, conic);
    EXPECT_NE(linear, Brush(red));
    EXPECT_EQ(linear, Brush(LinearGradientBrush(0, two_stops)));
}

TEST(BrushTest, CopiesShareTheStopsAndAssignmentSwitchesKinds) {
    Brush brush(red);
    const Brush gradient(RadialGradientBrush(1, 2, 3, two_stops));
    brush = gradient;
    ASSERT_NE(brush.radial(), nullptr);
    // Equal data pointers prove sharing; comparing the brushes would also pass for a deep copy.
    EXPECT_EQ(brush.radial()->raw().as_slice().data(), gradient.radial()->raw().as_slice().data());
    Brush moved(std::move(brush));
    EXPECT_EQ(moved, gradient);
    // A moved-from brush must still accept a new value, here one of another kind.
    brush = Brush(blue);
    EXPECT_EQ(brush.color(), blue);
    moved = brush;
    EXPECT_EQ(moved.kind(), BrushKind::Solid);
}

TEST(BrushTest, GradientsAllocateOnceAndShareTheirStopsWhenCopied) {
    // Declared outside the inner scope so that the gradient outlives the first counter, and the
    // second counter sees the copies alone.
    std::optional<Brush> gradient;
    {
        const AllocationCounter counter;
        gradient.emplace(LinearGradientBrush(90, two_stops));
        EXPECT_EQ(counter.allocations(), 1u);
    }
    const AllocationCounter counter;
    const Brush copy = *gradient;
    Brush assigned(red);
    assigned = copy;
    EXPECT_EQ(assigned.color(), red);
    EXPECT_EQ(counter.allocations(), 0u);
}

} // namespace
} // namespace korva
