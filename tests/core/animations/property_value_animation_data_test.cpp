/*
 * Checks how a float animation turns elapsed ticks into a value, a finished flag and an iteration
 * state. The tests build the data with new_with_velocity, move an animation clock, then call
 * compute_interpolated_value, which takes no time argument and updates the data it is called on.
 * The order of clock moves and reads is therefore part of what is tested. A table covers delay,
 * iteration count and direction for eased curves; later tests cover springs, first in one run and
 * then repeated over long gaps without a read.
 */
#include "core/animations/property_value_animation_data.h"
#include "support/animation_clock.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace korva {
namespace {

using Data = PropertyValueAnimationData<float>;

// Leaves enabled at its default; the test for disabled animations clears it by itself. Delay and
// duration are in milliseconds, and a negative iteration count runs forever.
PropertyAnimation animation(std::int32_t delay, std::int32_t duration, float iterations,
                            AnimationDirection direction = AnimationDirection::Normal,
                            EasingCurve easing = EasingCurve::linear()) {
    PropertyAnimation details;
    details.delay = delay;
    details.duration = duration;
    details.iteration_count = iterations;
    details.direction = direction;
    details.easing = easing;
    return details;
}

// One expected read. The end tick itself counts as finished: with two iterations of 200, tick 399
// still animates and tick 400 is done.
struct Read {
    Instant at;
    float value;
    bool finished;
};

// The reads of a case run on one animation, so a later read starts from the state the earlier ones
// left. That is why the late first read is a case of its own: tick 550 lies 550 - 2 * 200 = 150
// into the third iteration, and 150 / 200 gives 75.
struct Case {
    const char* name;
    PropertyAnimation details;
    std::vector<Read> reads;
};

using Direction = AnimationDirection;

// Every case animates from 0 to 100 and reads at increasing ticks, milliseconds since start.
const Case cases[] = {
    {"linear",
     animation(0, 200, 1),
     {{0, 0, false}, {50, 25, false}, {150, 75, false}, {200, 100, true}, {900, 100, true}}},
    {"delay then symmetric curve",
     animation(50, 750, 1, Direction::Normal, EasingCurve::cubic_bezier(0.42f, 0, 0.58f, 1)),
     {{0, 0, false}, {49, 0, false}, {50, 0, false}, {425, 50, false}, {800, 100, true}}},
    {"reverse",
     animation(20, 200, 1, Direction::Reverse),
     {{10, 100, false}, {70, 75, false}, {220, 0, true}}},
    {"alternate twice",
     animation(0, 200, 2, Direction::Alternate),
     {{50, 25, false}, {200, 100, false}, {250, 75, false}, {399, 0.5f, false}, {400, 0, true}}},
    {"alternate reverse twice",
     animation(0, 200, 2, Direction::AlternateReverse),
     {{50, 75, false}, {250, 25, false}, {400, 100, true}}},
    {"alternate three times ends at the target",
     animation(0, 100, 3, Direction::Alternate),
     {{150, 50, false}, {250, 50, false}, {300, 100, true}}},
    {"half an iteration more ends at the last iteration's end",
     animation(0, 200, 1.5f),
     {{100, 50, false}, {250, 25, false}, {300, 100, true}}},
    {"three iterations", animation(0, 200, 3), {{450, 25, false}, {600, 100, true}}},
    {"a late first read skips whole iterations", animation(0, 200, 3), {{550, 75, false}}},
    {"forever",
     animation(0, 200, -1),
     {{50, 25, false}, {10'000'050, 25, false}, {10'000'150, 75, false}}},
    {"no iterations", animation(100, 200, 0), {{100, 100, true}}},
    {"no duration", animation(0, 0, 1), {{0, 100, true}}},
    {"negative duration", animation(0, -10, 1), {{0, 100, true}}},
    {"no iterations, reverse", animation(0, 200, 0, Direction::Reverse), {{0, 0, true}}},
};

class PropertyValueAnimationDataTest : public ::testing::Test {
protected:
    // A member, so the clock exists before the test body creates its animations and outlives them.
    testing::AnimationClock clock;
};

// Two examples from the table: alternating twice over 200 ms, tick 250 is 50 ms into the iteration
// that runs back, so the value is 100 - 25 = 75. With 1.5 iterations the animation ends at tick
// 300, but on 100 and not on the halfway value 50.
TEST_F(PropertyValueAnimationDataTest, FollowsDelaysIterationsAndDirections) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ticks in the table count from the start of their case, so a new clock is needed to leave
        // behind the time the previous case had reached.
        testing::AnimationClock case_clock;
        Data data = Data::new_with_velocity(0, 100, c.details, 0);
        for (const Read& read : c.reads) {
            SCOPED_TRACE(::testing::Message() << "at " << read.at);
            case_clock.at(read.at);
            const InterpolatedValue<float> result = data.compute_interpolated_value();
            EXPECT_NEAR(result.value, read.value, 1e-3f);
            EXPECT_EQ(result.finished, read.finished);
        }
    }
}

TEST_F(PropertyValueAnimationDataTest, DoneRecordsTheLastIteration) {
    // Iterations count from zero, so two of them end in done(1). The second one runs back, which
    // makes the final value 0 and not the target.
    Data data = Data::new_with_velocity(0, 100, animation(0, 200, 2, Direction::Alternate), 0);
    clock.at(400);
    EXPECT_EQ(data.compute_interpolated_value().value, 0);
    EXPECT_EQ(data.state, AnimationState::done(1));
}

TEST_F(PropertyValueAnimationDataTest, TheEndsAreTheExactValues) {
    // 0.1 + (0.7 - 0.1) is not 0.7 in floats; the finished animation shows the target itself.
    Data data = Data::new_with_velocity(0.1f, 0.7f, animation(0, 200, 1), 0);
    clock.at(200);
    EXPECT_EQ(data.compute_interpolated_value().value, 0.7f);
}

TEST_F(PropertyValueAnimationDataTest, EveryReadComputesFromTheElapsedTime) {
    const PropertyAnimation details =
        animation(0, 300, 1, Direction::Normal, EasingCurve::cubic_bezier(0.42f, 0, 1, 1));
    // Both animations start on the same clock. One is read at ticks 0, 7 and so on up to 147, the
    // other for the first time at 150; exact equality shows that the number of reads adds no
    // error.
    Data skipping = Data::new_with_velocity(0, 100, details, 0);
    Data stepped = Data::new_with_velocity(0, 100, details, 0);
    for (Instant t = 0; t <= 150; t += 7) {
        clock.at(t);
        (void)stepped.compute_interpolated_value();
    }
    clock.at(150);
    const float value = skipping.compute_interpolated_value().value;
    EXPECT_EQ(stepped.compute_interpolated_value().value, value) << "skipped frames lose nothing";
    EXPECT_EQ(skipping.compute_interpolated_value().value, value) << "reading again moves nothing";
}

TEST_F(PropertyValueAnimationDataTest, DisabledGoesStraightToTheTarget) {
    // The delay would hold an enabled animation at 0 on this first read, so reaching 100 shows
    // that disabling skips the delay as well as the duration.
    PropertyAnimation details = animation(50, 200, 1);
    details.enabled = false;
    Data data = Data::new_with_velocity(0, 100, details, 0);
    const InterpolatedValue<float> result = data.compute_interpolated_value();
    EXPECT_EQ(result.value, 100);
    EXPECT_TRUE(result.finished);
}

TEST_F(PropertyValueAnimationDataTest, AStartInTheFutureWaitsAtTheStart) {
    Data data = Data::new_with_velocity(0, 100, animation(0, 200, 1), 0);
    // Puts the start after the read at tick 40, where the elapsed time is negative and must not
    // extrapolate below 0. At tick 150 the animation has run 50 of its 200 ms, hence 25.
    data.start_time = clock.instant(100);
    clock.at(40);
    const InterpolatedValue<float> early = data.compute_interpolated_value();
    EXPECT_EQ(early.value, 0);
    EXPECT_FALSE(early.finished);
    clock.at(150);
    EXPECT_FLOAT_EQ(data.compute_interpolated_value().value, 25);
}

// The damping ratio is one minus the bounce, so 0 is critical damping. The 500 ms set the
// frequency, 2 pi / 0.5 s, and do not cut off a single run: a spring still moving at that point
// goes on until it rests.
PropertyAnimation spring_animation(float bounce, float iterations = 1,
                                   Direction direction = Direction::Normal) {
    return animation(0, 500, iterations, direction, EasingCurve::spring(bounce));
}

TEST_F(PropertyValueAnimationDataTest, ASpringMovesToTheTargetAndComesToRest) {
    Data data = Data::new_with_velocity(0, 100, spring_animation(0), 0);
    EXPECT_EQ(data.compute_interpolated_value().value, 0);
    float previous = 0;
    Instant t = 0;
    InterpolatedValue<float> result{0, false};
    // The limit of 5000 ms turns a spring that never rests into a failed check below instead of an
    // endless loop.
    while (!result.finished && t < 5000) {
        t += 16;
        clock.at(t);
        result = data.compute_interpolated_value();
        EXPECT_GE(result.value, previous) << "a critically damped spring does not overshoot";
        previous = result.value;
    }
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.value, 100);
    EXPECT_EQ(data.state, AnimationState::done(0));
}

TEST_F(PropertyValueAnimationDataTest, ABouncySpringOvershootsAndIsMadeToSettle) {
    Data data = Data::new_with_velocity(0, 100, spring_animation(0.9f), 0);
    float highest = 0;
    // The last of these reads is at 490, still within the duration, where the spring keeps its own
    // damping ratio of about 0.1 and settling stays false.
    for (Instant t = 0; t < 500; t += 10) {
        clock.at(t);
        highest = std::fmax(highest, data.compute_interpolated_value().value);
    }
    EXPECT_GT(highest, 100);
    EXPECT_FALSE(data.settling);
    // The first read past the 500 ms finds the spring far from rest and exchanges it for one with
    // damping ratio 0.13. The animation is not over yet; it continues with the new spring.
    clock.at(520);
    EXPECT_FALSE(data.compute_interpolated_value().finished);
    EXPECT_TRUE(data.settling) << "still swinging after its duration";
    EXPECT_FLOAT_EQ(data.spring->zeta, 0.13f);
}

TEST_F(PropertyValueAnimationDataTest, ASpringReportsItsSpeedInUnitsPerSecond) {
    Data data = Data::new_with_velocity(10, 60, spring_animation(0), 0);
    EXPECT_FALSE(data.current_velocity()) << "not animating before the first read";
    clock.at(100);
    (void)data.compute_interpolated_value();
    // Critically damped from -1 at rest: v(t) = w^2 t e^(-w t), with w = 2 pi / 0.5 s; at 0.1 s
    // that is 4.4944 of the way per second, times the 50 units of the way.
    ASSERT_TRUE(data.current_velocity());
    EXPECT_NEAR(*data.current_velocity(), 224.72f, 0.01f);

    // An eased animation has no spring to ask, so it reports no velocity even after a read has
    // started it.
    Data linear = Data::new_with_velocity(0, 100, animation(0, 200, 1), 0);
    (void)linear.compute_interpolated_value();
    EXPECT_FALSE(linear.current_velocity());
}

TEST_F(PropertyValueAnimationDataTest, ASpringStartsWithTheGivenVelocity) {
    // The spring moves over a way of length 1, so a velocity in units is divided by the distance
    // from start to target: 400 / 200 = 2.
    Data data = Data::new_with_velocity(0, 200, spring_animation(0), 400);
    ASSERT_TRUE(data.spring);
    EXPECT_FLOAT_EQ(data.spring->evaluate(0).velocity, 2) << "400 units per second of 200";
    // Start and target are equal, so the distance to divide by is zero. The velocity has to become
    // 0 here, or the spring would begin with an infinite one.
    Data still = Data::new_with_velocity(5, 5, spring_animation(0), 400);
    EXPECT_EQ(still.spring->evaluate(0).velocity, 0) << "no movement to scale by";
}

TEST_F(PropertyValueAnimationDataTest, ASpringThatCannotBeMadeJumpsToTheTarget) {
    PropertyAnimation without_duration = spring_animation(0);
    without_duration.duration = 0;
    const struct {
        const char* name;
        PropertyAnimation details;
    } springs[] = {
        {"without duration", without_duration},
        // Otherwise the property would show not-a-number and the animation would never end.
        {"without finite motion", spring_animation(2)},
    };
    for (const auto& c : springs) {
        SCOPED_TRACE(c.name);
        Data data = Data::new_with_velocity(0, 100, c.details, 0);
        // A spring easing without a spring is the state that makes the read go straight to the
        // finished target.
        EXPECT_FALSE(data.spring);
        const InterpolatedValue<float> result = data.compute_interpolated_value();
        EXPECT_EQ(result.value, 100);
        EXPECT_TRUE(result.finished);
    }
}

TEST_F(PropertyValueAnimationDataTest, ARepeatedSpringStartsOverEachIteration) {
    Data data = Data::new_with_velocity(0, 100, spring_animation(0.5f, 2), 0);
    clock.at(250);
    EXPECT_GT(data.compute_interpolated_value().value, 50);
    // Tick 500 is both the end of iteration 0 and the start of iteration 1. The read belongs to
    // the new iteration, so the value drops back to 0.
    clock.at(500);
    EXPECT_EQ(data.compute_interpolated_value().value, 0);
    EXPECT_EQ(data.state, AnimationState::animating(1));
}

TEST_F(PropertyValueAnimationDataTest, AnAlternatingSpringRunsBackContinuously) {
    Data data = Data::new_with_velocity(0, 100, spring_animation(0.5f, 2, Direction::Alternate), 0);
    // The direction turns at tick 500, so the reads lie one millisecond to either side of it. A
    // spring that restarted from 0 instead of running back would differ by almost 100.
    clock.at(499);
    const float before = data.compute_interpolated_value().value;
    clock.at(501);
    const float after = data.compute_interpolated_value().value;
    EXPECT_EQ(data.state, AnimationState::animating(1));
    EXPECT_NEAR(after, before, 1.0f);
}

// Springs that repeat: damped to rest, oscillating, overdamped, and one whose motion grows
// until it is no longer finite; each runs on, alternates, or ends after 50 iterations.
struct RepeatedSpring {
    const char* name;
    float bounce;
    float iterations;
    Direction direction;
};
const RepeatedSpring repeated_springs[] = {
    {"critical", 0, -1, Direction::Normal},
    {"bouncy", 0.5f, -1, Direction::Normal},
    {"overdamped", -0.5f, -1, Direction::Normal},
    {"growing", 1.5f, -1, Direction::Normal},
    {"bouncy, alternating", 0.5f, -1, Direction::Alternate},
    {"critical, alternating", 0, -1, Direction::Alternate},
    {"bouncy, 50 times", 0.5f, 50, Direction::Normal},
    {"bouncy, 50 times alternating", 0.5f, 50, Direction::AlternateReverse},
};

// Milliseconds per iteration. The runs of 50 iterations have passed their 500 ms long before the
// reads at 3004 below.
constexpr std::int32_t spring_period = 10;

PropertyAnimation repeated_spring_animation(const RepeatedSpring& c) {
    return animation(0, spring_period, c.iterations, c.direction, EasingCurve::spring(c.bounce));
}

// Values are compared by their bits because a motion that is no longer finite can yield
// not-a-number, which compares unequal even to itself.
std::uint32_t bits_of(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// What a read after a long unread gap shows is what the same read shows after a read in every
// iteration.
TEST_F(PropertyValueAnimationDataTest, AReadAfterAGapMatchesReadsInEveryIteration) {
    for (const RepeatedSpring& c : repeated_springs) {
        testing::AnimationClock case_clock;
        Data stepped = Data::new_with_velocity(0, 100, repeated_spring_animation(c), 0);
        // Copied before the first read, so the two differ in nothing but how often they are read.
        Data skipped = stepped;
        for (Instant t = 0; t <= 300 * spring_period; t += spring_period) {
            case_clock.at(t);
            (void)stepped.compute_interpolated_value();
        }
        // Four milliseconds into iteration 300, away from the boundary, so that the position
        // within an iteration counts too.
        case_clock.at(300 * spring_period + 4);
        const InterpolatedValue<float> after_steps = stepped.compute_interpolated_value();
        const InterpolatedValue<float> after_gap = skipped.compute_interpolated_value();
        EXPECT_EQ(bits_of(after_gap.value), bits_of(after_steps.value))
            << c.name << ": " << after_gap.value << " against " << after_steps.value;
        EXPECT_EQ(after_gap.finished, after_steps.finished) << c.name;
        EXPECT_EQ(skipped.state, stepped.state) << c.name;
        // A running animation measures its next reads from the start time, so that has to agree as
        // well; for a finished one it is not compared.
        if (!after_steps.finished) {
            EXPECT_EQ(skipped.start_time, stepped.start_time) << c.name;
        }
    }
}

// A gap of 2^50 iterations is skipped in one step rather than walked through, and shows what the
// spring shows once its iterations have come to repeat one another.
TEST_F(PropertyValueAnimationDataTest, AReadAfterAnEndlessGapSkipsTheMissedIterations) {
    // An even number, like the 1000 iterations before the early read, so an alternating spring
    // runs in the same direction at both. Times 10 ms it is about 1.1e16, which still fits a
    // signed 64-bit tick count.
    constexpr Instant missed = Instant{1} << 50;
    for (const RepeatedSpring& c : repeated_springs) {
        // Runs of 50 iterations would be over at both reads and have no current iteration to
        // compare.
        if (c.iterations >= 0) {
            continue;
        }
        testing::AnimationClock own_clock;
        Data early = Data::new_with_velocity(0, 100, repeated_spring_animation(c), 0);
        Data late = early;
        own_clock.at(1000 * spring_period + 4);
        const float early_value = early.compute_interpolated_value().value;
        own_clock.at(missed * spring_period + 4);
        const float late_value = late.compute_interpolated_value().value;
        EXPECT_EQ(late.state, AnimationState::animating(missed)) << c.name;
        EXPECT_EQ(bits_of(late_value), bits_of(early_value))
            << c.name << ": " << late_value << " against " << early_value;
    }
}

TEST_F(PropertyValueAnimationDataTest, ASpringAtRestFromItsStartWaitsForTheNextTick) {
    // Forever, and nothing to move: each iteration would end as soon as it began.
    Data data = Data::new_with_velocity(0, 100, spring_animation(0, -1), 0);
    // Position 0 with velocity 0 is already at rest on the target, which a movement from 0 to 100
    // would not produce. The state is set by hand so that the first read finds iteration 0 under
    // way.
    data.spring = SpringRegime::make(0, 0, data.spring->omega, 1);
    data.state = AnimationState::animating(0);
    const InterpolatedValue<float> result = data.compute_interpolated_value();
    EXPECT_EQ(result.value, 100);
    EXPECT_FALSE(result.finished);
    clock.at(5);
    EXPECT_EQ(data.compute_interpolated_value().value, 100);
    // One later tick moves the count on by one. A read that kept starting iterations for as long
    // as they ended at once would never return.
    EXPECT_EQ(data.state, AnimationState::animating(1));
}

TEST(PropertyValueAnimationDataDeathTest, AnAnimationWithoutTargetIsFatal) {
    // Creating the data without a target is allowed; it is the read that aborts.
    Data data = Data::new_with_velocity(0, std::nullopt, animation(0, 200, 1), 0);
    EXPECT_DEATH((void)data.compute_interpolated_value(),
                 "^The animation should have a to_value\n$");
}

} // namespace
} // namespace korva
