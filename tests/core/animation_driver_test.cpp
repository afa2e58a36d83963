/*
 * Checks the driver that holds the current animation tick as a property. An update stores a new
 * tick, and bindings that read it become dirty and are evaluated at their next read.
 */
#include "core/animation_clock.h"
#include "core/animation_driver.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(AnimationDriverTest, StartsAtZeroAndFollowsTheUpdates) {
    AnimationDriver driver;
    EXPECT_EQ(driver.global_instant.get_untracked(), Instant{0});
    driver.update_animations(16);
    // The same tick twice is allowed; only a smaller one is fatal.
    driver.update_animations(16);
    driver.update_animations(33);
    EXPECT_EQ(driver.global_instant.get_untracked(), Instant{33});
}

TEST(AnimationDriverTest, TheGlobalDriverIsCreatedOnceOnFirstUse) {
    AnimationDriver& driver = animation_driver();
    EXPECT_EQ(&driver, CURRENT_ANIMATION_DRIVER);
    EXPECT_EQ(&animation_driver(), &driver);
}

TEST(AnimationDriverTest, ABindingThatReadsTheTickIsEvaluatedAgainAfterATick) {
    testing::AnimationClock clock;
    int evaluations = 0;
    Property<Instant> seen;
    seen.set_binding([&] {
        ++evaluations;
        return current_tick();
    });
    // This first read registers the dependency on the tick; without it the later ticks would have
    // nothing to mark dirty.
    EXPECT_EQ(seen.get(), clock.instant(0));

    clock.at(0);
    EXPECT_FALSE(seen.is_dirty()) << "an unchanged tick notifies nobody";
    clock.at(16);
    EXPECT_TRUE(seen.is_dirty());
    EXPECT_EQ(seen.get(), clock.instant(16));
    // One evaluation for the first read and one for tick 16; the repeated tick 0 cost none.
    EXPECT_EQ(evaluations, 2);
}

TEST(AnimationDriverDeathTest, AClockGoingBackIsFatal) {
    AnimationDriver driver;
    driver.update_animations(100);
    EXPECT_DEATH(driver.update_animations(99), "^The platform's clock is not monotonic!\n$");
}

} // namespace
} // namespace korva
