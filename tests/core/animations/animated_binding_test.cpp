/*
 * Checks bindings that animate a float property towards a computed target, both through
 * set_animated_binding and through the type-erased set_animated_property_binding_impl. A binding
 * takes two callables: one computes the target, the other supplies the animation details once a
 * changed target calls for a new animation. The tests drive a fake clock by hand, so the order of
 * setting an input, moving the clock and reading the property decides each expected value. A first
 * read settles the property on its target; later changes then have something to animate from.
 * Dirty flags and the count of details requests show whether an animation restarted or merely
 * advanced.
 */
#include "core/animations/animated_binding.h"
#include "core/animations/state_binding.h"
#include "support/animation_clock.h"
#include "support/test_component.h"

#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

PropertyAnimation linear(std::int32_t duration) {
    PropertyAnimation details;
    details.duration = duration;
    return details;
}

class AnimatedBindingTest : public ::testing::Test {
protected:
    // Animates height towards target with a 200 ms linear animation.
    void follow_target() {
        set_animated_binding(
            height, [this] { return target.get(); },
            [this] {
                // Counts evaluations of the details, which tells a restarted animation from one
                // that just went on.
                ++details_requests;
                // Without a start instant the binding uses the tick at which it noticed the
                // change.
                return AnimationDetails{linear(200), std::nullopt};
            });
    }

    // Declared before the properties, so it is destroyed after them.
    testing::AnimationClock clock;
    Property<float> target{10};
    Property<float> height;
    int details_requests = 0;
};

// The first evaluation has no earlier value to start from, so the target is taken as it is and no
// details are requested.
TEST_F(AnimatedBindingTest, TheFirstValueIsShownWithoutAnimation) {
    follow_target();
    EXPECT_EQ(height.get(), 10);
    clock.at(16);
    EXPECT_FALSE(height.is_dirty()) << "nothing animates, so the clock does not matter";
    EXPECT_EQ(details_requests, 0);
}

TEST_F(AnimatedBindingTest, AChangeOfTargetAnimatesFromTheTickItWasNoticed) {
    follow_target();
    EXPECT_EQ(height.get(), 10);
    clock.at(100);
    target.set(110);
    clock.at(150);
    // 10 + 100 * 50 / 200 = 35; counting from this read instead would still give 10.
    EXPECT_EQ(height.get(), 35) << "50 of 200 ms since the change, not since the read";
    clock.at(300);
    EXPECT_EQ(height.get(), 110);
    EXPECT_EQ(details_requests, 1);

    // This read settles whatever the tick at 316 marked, so the check after 332 sees the effect of
    // that tick alone.
    clock.at(316);
    (void)height.get();
    clock.at(332);
    EXPECT_FALSE(height.is_dirty()) << "a finished animation stops following the clock";
    EXPECT_TRUE(height.handle().has_binding()) << "an animated binding stays";
}

TEST_F(AnimatedBindingTest, AChangeMidAnimationRestartsFromTheValueOnScreen) {
    follow_target();
    (void)height.get();
    target.set(110);
    clock.at(100);
    EXPECT_EQ(height.get(), 60);

    target.set(0);
    // Read at the same tick as before: the new animation has run for 0 ms and has to show its
    // start, 60, or the value would jump.
    EXPECT_EQ(height.get(), 60);
    clock.at(200);
    // Half of the 200 ms that began at 100: 60 + (0 - 60) * 100 / 200 = 30.
    EXPECT_EQ(height.get(), 30);
    clock.at(300);
    EXPECT_EQ(height.get(), 0);
    EXPECT_EQ(details_requests, 2);
}

TEST_F(AnimatedBindingTest, AnEqualTargetKeepsTheRunningAnimation) {
    Property<float> a(10);
    Property<float> b(0);
    set_animated_binding(
        height, [&] { return a.get() + b.get(); },
        [this] {
            ++details_requests;
            return AnimationDetails{linear(200), std::nullopt};
        });
    (void)height.get();
    a.set(110);
    clock.at(100);
    EXPECT_EQ(height.get(), 60);
    // Both inputs change, yet their sum is 110 again by the next read; the 100 in between is not
    // seen.
    a.set(100);
    b.set(10);
    clock.at(150);
    // 10 + 100 * 150 / 200 = 85. A restart at 100 from 60 would give 72.5 here.
    EXPECT_EQ(height.get(), 85) << "still the animation that started at 0";
    EXPECT_EQ(details_requests, 1);
}

TEST_F(AnimatedBindingTest, TheDetailsMayNameTheStartInstant) {
    set_animated_binding(
        height, [this] { return target.get(); },
        [this] {
            return AnimationDetails{linear(200), clock.instant(120)};
        });
    (void)height.get();
    clock.at(100);
    target.set(110);
    clock.at(150);
    // Only 30 ms have passed since the named start at 120, so 10 + 100 * 30 / 200 = 25; the change
    // tick, 100, would have given 35.
    EXPECT_EQ(height.get(), 25);
}

TEST_F(AnimatedBindingTest, DetailsAreTakenWhenTheAnimationStarts) {
    Property<std::int32_t> duration(200);
    set_animated_binding(
        height, [this] { return target.get(); },
        [&] {
            return AnimationDetails{linear(duration.get()), std::nullopt};
        });
    (void)height.get();
    // Changed before the animation starts, so its details already use 100 ms.
    duration.set(100);
    target.set(110);
    clock.at(50);
    EXPECT_EQ(height.get(), 60);
    duration.set(400);
    clock.at(75);
    // 75 of 100 ms gives 85. Had the new 400 ms been picked up, the value would have fallen back
    // to 28.75.
    EXPECT_EQ(height.get(), 85) << "a change of details alone restarts nothing";
}

TEST_F(AnimatedBindingTest, AnInterruptedSpringKeepsItsSpeed) {
    set_animated_binding(
        height, [this] { return target.get(); },
        [] {
            PropertyAnimation details;
            details.duration = 400;
            details.easing = EasingCurve::spring(0);
            return AnimationDetails{details, std::nullopt};
        });
    (void)height.get();
    target.set(110);
    clock.at(60);
    (void)height.get();
    const std::optional<float> speed = height.handle().current_velocity();
    ASSERT_TRUE(speed);
    EXPECT_GT(*speed, 0);

    // The clock stays at 60 between the two velocity readings, so the spring has no time to speed
    // up or slow down and the values can be compared directly.
    target.set(300);
    (void)height.get();
    const std::optional<float> carried = height.handle().current_velocity();
    ASSERT_TRUE(carried);
    EXPECT_NEAR(*carried, *speed, 1e-3f * *speed);
}

// A tick that leaves the animated value as it was must not dirty the properties that depend on it,
// or they would be evaluated again on each tick of a delay.
TEST_F(AnimatedBindingTest, TicksThatShowTheStartLeaveTheDependentsClean) {
    set_animated_binding(
        height, [this] { return target.get(); },
        [] {
            PropertyAnimation details = linear(200);
            details.delay = 50;
            return AnimationDetails{details, std::nullopt};
        });
    Property<float> doubled;
    doubled.set_binding([this] { return height.get() * 2; });
    EXPECT_EQ(doubled.get(), 20);
    clock.at(100);
    target.set(110);
    EXPECT_TRUE(doubled.is_dirty()) << "a change of target";
    // The value is still 20, but the read clears the dirty mark, which the checks in the loop
    // depend on.
    EXPECT_EQ(doubled.get(), 20);
    // The delay runs from 100 to 150. The last tick is the boundary, where the animation starts
    // with no progress yet.
    for (const Instant tick : {116, 149, 150}) {
        clock.at(tick);
        EXPECT_FALSE(doubled.is_dirty()) << "at " << tick << " the animation still shows 10";
        EXPECT_EQ(height.get(), 10);
    }
    clock.at(170);
    EXPECT_TRUE(doubled.is_dirty());
    // 20 of 200 ms after the delay: height is 20 and its double 40.
    EXPECT_EQ(doubled.get(), 2 * (10 + 100 * 20 / 200));
}

// The ink bars' pattern: the target and the details follow a state property, and the
// animation starts at the state's change time, even when the change is noticed later.
struct Bar {
    Property<bool> loaded{false};
    Property<StateInfo> state;
    Property<float> fill;
};

TEST_F(AnimatedBindingTest, StartsAtTheChangeTimeOfADrivingState) {
    Bar bar;
    set_state_binding(bar.state, [&] { return bar.loaded.get() ? 0 : 1; });
    set_animated_binding(
        bar.fill, [&] { return bar.state.get().current_state == 0 ? 100.0f : 2.0f; },
        [&] {
            const StateInfo info = bar.state.get();
            PropertyAnimation details;
            // Only leaving state 1 gets the delay and the curve; other changes use the default
            // details.
            if (info.previous_state == 1) {
                details.delay = 50;
                details.duration = 750;
                details.easing = EasingCurve::cubic_bezier(0.42f, 0, 0.58f, 1);
            }
            return AnimationDetails{details, info.change_time};
        });
    // Settles the state at 1 and the fill at 2. Without this read there would be no earlier value
    // to animate from.
    EXPECT_EQ(bar.fill.get(), 2);
    clock.at(10);
    bar.loaded.set(true);
    clock.at(30);
    EXPECT_EQ(bar.fill.get(), 2) << "waiting for the delay";
    // Change time, delay and half of the 750 ms: 2 + 98 * 0.5 = 51. Counted from the read at 30,
    // the animation would not be half-way yet.
    clock.at(10 + 50 + 375);
    EXPECT_FLOAT_EQ(bar.fill.get(), 51) << "half-way on the symmetric curve";
    clock.at(10 + 800);
    EXPECT_EQ(bar.fill.get(), 100);
}

struct Gauge {
    int value = 0;
    Property<float> level{40};
};

using GaugeRc = VRc<testing::TestVTable, Gauge>;
using LevelFn = ErasedWeakFn<testing::TestVTable, float()>;
using DetailsFn = ErasedWeakFn<testing::TestVTable, AnimationDetails()>;

// Receives the Gauge through the pointer given to bind, next to the weak handle that tells whether
// the component still exists.
AnimationDetails gauge_details(Gauge&) {
    return AnimationDetails{linear(100), std::nullopt};
}

TEST_F(AnimatedBindingTest, ErasedBindingsAnimateTheirComponent) {
    std::optional<GaugeRc> gauge = GaugeRc::make();
    set_animated_property_binding_impl(
        height,
        LevelFn::bind<[](Gauge& self) { return self.level.get(); }>(gauge->downgrade(),
                                                                    gauge->get()),
        DetailsFn::bind<gauge_details>(gauge->downgrade(), gauge->get()));
    EXPECT_EQ(height.get(), 40);
    (*gauge)->level.set(80);
    clock.at(50);
    // Half of 100 ms on the way from 40 to 80.
    EXPECT_EQ(height.get(), 60);
}

// The level callable reads a property outside the component, so its binding can become due again
// after the gauge is gone. The first read records that dependency; without it, setting the trigger
// would not cause another evaluation. The whole block runs in the child process of the death test,
// and the expression is matched against what that process writes to stderr.
TEST(AnimatedBindingDeathTest, AChangeAfterTheComponentIsGoneIsFatal) {
    EXPECT_DEATH(
        {
            Property<float> trigger(1);
            Property<float> height;
            std::optional<GaugeRc> gauge = GaugeRc::make();
            struct Context {
                // Lives on the stack beyond the reset of the gauge, so the pointer bound to it
                // stays valid.
                Property<float>* trigger;
            } context{&trigger};
            set_animated_property_binding_impl(
                height,
                LevelFn::bind<[](Context& c) { return c.trigger->get(); }>(gauge->downgrade(),
                                                                           &context),
                DetailsFn::bind<gauge_details>(gauge->downgrade(), gauge->get()));
            (void)height.get();
            gauge.reset();
            trigger.set(2);
            (void)height.get();
        },
        "^binding evaluated on dropped component\n$");
}

} // namespace
} // namespace korva
