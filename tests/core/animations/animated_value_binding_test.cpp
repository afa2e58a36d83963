/*
 * Checks set_animated_value, which moves a property from its current value to a fixed target,
 * unlike a binding that keeps following one. The animation is attached to the property as a
 * binding and goes away once finished or when a plain value is written. The tests start an
 * animation, move the fake clock and compare reads with values worked out from the elapsed time.
 * They also look at the dirty state of dependent properties and at the velocity handed from one
 * spring to the next.
 */
#include "core/animations/animated_value_binding.h"
#include "core/geometry/lengths.h"
#include "support/animation_clock.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

PropertyAnimation linear(std::int32_t duration) {
    PropertyAnimation details;
    details.duration = duration;
    return details;
}

// Same shape as linear(), but with a curve that reports a velocity while it runs.
PropertyAnimation spring(std::int32_t duration) {
    PropertyAnimation details;
    details.duration = duration;
    details.easing = EasingCurve::spring(0);
    return details;
}

class AnimatedValueBindingTest : public ::testing::Test {
protected:
    testing::AnimationClock clock;
};

TEST_F(AnimatedValueBindingTest, MovesToTheTargetAndBecomesAPlainProperty) {
    Property<float> height(0);
    set_animated_value(height, 100.0f, linear(200));
    EXPECT_EQ(height.get(), 0);
    clock.at(50);
    EXPECT_EQ(height.get(), 25);
    clock.at(200);
    EXPECT_EQ(height.get(), 100);
    // Checked after the read at the end tick, 200, has returned the target.
    EXPECT_FALSE(height.handle().has_binding()) << "removed once finished";
    clock.at(300);
    EXPECT_FALSE(height.is_dirty());
    EXPECT_EQ(height.get(), 100);
}

TEST_F(AnimatedValueBindingTest, DependentsFollowEveryTick) {
    Property<float> height(0);
    Property<float> top;
    top.set_binding([&] { return 272 - height.get(); });
    set_animated_value(height, 100.0f, linear(100));
    // This read makes top depend on height and leaves it clean, so the dirty mark after the next
    // tick comes from the animation.
    EXPECT_EQ(top.get(), 272);
    clock.at(50);
    EXPECT_TRUE(top.is_dirty());
    EXPECT_EQ(top.get(), 222);
}

TEST_F(AnimatedValueBindingTest, APlainWriteStopsTheAnimation) {
    Property<float> height(0);
    set_animated_value(height, 100.0f, linear(200));
    clock.at(50);
    EXPECT_EQ(height.get(), 25);
    height.set(7);
    clock.at(100);
    // The animation would show 50 by now.
    EXPECT_EQ(height.get(), 7);
}

TEST_F(AnimatedValueBindingTest, ANewTargetStartsFromTheCurrentValue) {
    Property<float> height(0);
    set_animated_value(height, 100.0f, linear(200));
    clock.at(100);
    // Height has not been read since the first animation was set, so its start has to be worked
    // out for this tick: 100 * 100 / 200 = 50.
    set_animated_value(height, 0.0f, linear(100));
    EXPECT_EQ(height.get(), 50);
    clock.at(150);
    EXPECT_EQ(height.get(), 25);
}

TEST_F(AnimatedValueBindingTest, TheClockInsideTheDelayLeavesTheDependentsClean) {
    Property<float> height(0);
    Property<float> doubled;
    doubled.set_binding([&] { return height.get() * 2; });
    PropertyAnimation details = linear(100);
    details.delay = 40;
    set_animated_value(height, 100.0f, details);
    EXPECT_EQ(doubled.get(), 0);
    clock.at(20);
    EXPECT_FALSE(doubled.is_dirty());
    clock.at(50);
    EXPECT_TRUE(doubled.is_dirty());
    // 10 ms past the 40 ms delay: height is 10, doubled 20.
    EXPECT_EQ(doubled.get(), 20);
}

TEST_F(AnimatedValueBindingTest, ReportsTheSpeedOfASpringOnly) {
    Property<float> offset(0);
    set_animated_value(offset, 100.0f, linear(200));
    clock.at(50);
    (void)offset.get();
    // A linear animation has no velocity to report, so the optional is empty.
    EXPECT_FALSE(offset.handle().current_velocity());

    // Starts at 25, the value at tick 50, and heads down, hence the negative sign below.
    set_animated_value(offset, -100.0f, spring(400));
    clock.at(100);
    (void)offset.get();
    const std::optional<float> velocity = offset.handle().current_velocity();
    ASSERT_TRUE(velocity);
    EXPECT_LT(*velocity, 0) << "moving down towards -100";
}

TEST_F(AnimatedValueBindingTest, AnInterruptedSpringKeepsItsSpeed) {
    Property<float> offset(0);
    set_animated_value(offset, 100.0f, spring(400));
    clock.at(60);
    (void)offset.get();
    const float speed = *offset.handle().current_velocity();

    // Set and read at the same tick as the speed above, so the new spring has to begin with the
    // speed of the old one, although its target is further away.
    set_animated_value(offset, 300.0f, spring(400));
    (void)offset.get();
    ASSERT_TRUE(offset.handle().current_velocity());
    EXPECT_NEAR(*offset.handle().current_velocity(), speed, 1e-3f * speed);
}

TEST_F(AnimatedValueBindingTest, AnimatesLogicalLengths) {
    Property<LogicalLength> width(LogicalLength(10));
    set_animated_value(width, LogicalLength(30), linear(100));
    clock.at(25);
    // 10 + 20 * 25 / 100 = 15.
    EXPECT_EQ(width.get(), LogicalLength(15));
}

} // namespace
} // namespace korva
