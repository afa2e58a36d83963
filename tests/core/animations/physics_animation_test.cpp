/*
 * Checks a property driven by a decelerating motion that starts at the property's own value.
 * Reading the property after a tick advances the motion, and the read that finishes it removes the
 * binding. The tests start at -100 with speed -400 and a far limit, so the motion stops by itself
 * after 200 ms.
 */
#include "core/animations/physics_animation.h"
#include "support/animation_clock.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

std::unique_ptr<Property<LogicalLength>> limit_at(float value) {
    return std::make_unique<Property<LogicalLength>>(LogicalLength(value));
}

class PhysicsAnimationTest : public ::testing::Test {
protected:
    testing::AnimationClock clock;
    Property<LogicalLength> position{LogicalLength(-100)};
};

TEST_F(PhysicsAnimationTest, ThePropertyFollowsTheMotionTickByTick) {
    set_physic_animation_value(position, {-400, 2000}, limit_at(-1000));
    EXPECT_EQ(position.get().get(), -100);
    float before = -100;
    // The last tick is 192, just before the stop at 200 ms, so every read must still show
    // progress.
    for (Instant t = 16; t < 200; t += 16) {
        clock.at(t);
        EXPECT_LT(position.get().get(), before);
        before = position.get().get();
    }
    clock.at(1000);
    // The distance is 160,000 / 4,000 = 40, which ends the motion at -140.
    EXPECT_NEAR(position.get().get(), -100 - 400.0f * 400 / 4000, 1e-3f);
    EXPECT_FALSE(position.handle().has_binding()) << "removed once the motion is over";
}

TEST_F(PhysicsAnimationTest, DependentsFollowToo) {
    Property<float> shown;
    shown.set_binding([this] { return -position.get().get(); });
    set_physic_animation_value(position, {-400, 2000}, limit_at(-1000));
    EXPECT_EQ(shown.get(), 100);
    clock.at(100);
    EXPECT_GT(shown.get(), 100);
}

TEST_F(PhysicsAnimationTest, AWriteMovesTheValueAndTheMotionGoesOn) {
    set_physic_animation_value(position, {-400, 2000}, limit_at(-1000));
    clock.at(50);
    static_cast<void>(position.get());
    // In contrast to a value animation, a write keeps the binding: it only moves the point from
    // which the next step continues.
    position.set(LogicalLength(-500));
    EXPECT_TRUE(position.handle().has_binding());
    EXPECT_EQ(position.get().get(), -500);
    clock.at(100);
    EXPECT_LT(position.get().get(), -500);
}

TEST_F(PhysicsAnimationTest, ItReportsItsSpeed) {
    set_physic_animation_value(position, {-400, 2000}, limit_at(-1000));
    static_cast<void>(position.get());
    EXPECT_EQ(position.handle().current_velocity(), -400);
    clock.at(100);
    static_cast<void>(position.get());
    // 0.1 s at 2,000 takes 200 off the speed. The read before it matters, since the speed is that
    // of the last step made.
    EXPECT_NEAR(*position.handle().current_velocity(), -200, 1e-3f);
}

TEST_F(PhysicsAnimationTest, RemovingTheBindingStopsIt) {
    set_physic_animation_value(position, {-400, 2000}, limit_at(-1000));
    clock.at(50);
    const float stopped = position.get().get();
    // The property keeps the value of its last read, about -117.5, and later ticks no longer reach
    // it.
    position.remove_binding();
    clock.at(100);
    EXPECT_EQ(position.get().get(), stopped);
}

} // namespace
} // namespace korva
