/*
 * Checks the driver that holds the current animation tick as a property, and the global instance
 * that the bindings read through current_tick(). An update stores the tick, and bindings that read
 * it are evaluated again at their next read, not at the update itself. Ticks may repeat but not go
 * back.
 */
#include "core/animations/animation_driver.h"
#include "support/animation_clock.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

TEST(AnimationDriverTest, StartsAtZeroAndFollowsTheUpdates) {
    AnimationDriver driver;
    EXPECT_EQ(driver.global_instant.get_untracked(), Instant{0});
    driver.update_animations(16);
    driver.update_animations(16);
    driver.update_animations(33);
    EXPECT_EQ(driver.global_instant.get_untracked(), Instant{33});
}

TEST(AnimationDriverTest, EveryCallAnswersTheOneGlobalDriver) {
    AnimationDriver& driver = animation_driver();
    EXPECT_EQ(&driver, CURRENT_ANIMATION_DRIVER);
    EXPECT_EQ(&animation_driver(), &driver);
}

// The threadsafe style runs this program again for the child, so the child starts with only
// what static initialisation made: the driver must not be among it.
TEST(AnimationDriverDeathTest, TheGlobalDriverIsCreatedOnFirstUse) {
    // The style is a setting of the whole program, so it is saved here and put back for the death
    // tests that follow.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // A merely forked child would inherit a driver that an earlier test had created, and
    // absent_before would be false.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool absent_before = CURRENT_ANIMATION_DRIVER == nullptr;
            AnimationDriver& driver = animation_driver();
            std::exit(absent_before && CURRENT_ANIMATION_DRIVER == &driver ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(AnimationDriverTest, ABindingThatReadsTheTickIsEvaluatedAgainAfterATick) {
    testing::AnimationClock clock;
    int evaluations = 0;
    Property<Instant> seen;
    seen.set_binding([&] {
        ++evaluations;
        return current_tick();
    });
    // The first read registers the dependency on the tick; the ticks below could not mark the
    // binding dirty without it.
    EXPECT_EQ(seen.get(), clock.instant(0));

    clock.at(0);
    EXPECT_FALSE(seen.is_dirty()) << "an unchanged tick notifies nobody";
    clock.at(16);
    EXPECT_TRUE(seen.is_dirty());
    EXPECT_EQ(seen.get(), clock.instant(16));
    // The reads at ticks 0 and 16 evaluate once each; the repeated tick 0 adds nothing.
    EXPECT_EQ(evaluations, 2);
}

TEST(AnimationDriverDeathTest, AClockGoingBackIsFatal) {
    AnimationDriver driver;
    driver.update_animations(100);
    // One millisecond back is enough, whereas an equal tick is accepted.
    EXPECT_DEATH(driver.update_animations(99), "^The platform's clock is not monotonic!\n$");
}

} // namespace
} // namespace korva
