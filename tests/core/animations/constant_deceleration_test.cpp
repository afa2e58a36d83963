/*
 * Checks a motion that loses speed at a constant rate until it stops or meets a limit. A step
 * takes the current instant, writes the new position and answers whether the motion is over. The
 * side on which the limit lies decides the direction, and the limit is a property, so it may move
 * during the motion.
 */
#include "core/animations/constant_deceleration.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace korva {
namespace {

// The motion takes ownership of the limit, hence the unique_ptr.
std::unique_ptr<Property<LogicalLength>> limit_at(float value) {
    return std::make_unique<Property<LogicalLength>>(LogicalLength(value));
}

constexpr float DECELERATION = 2000;

// The distance a motion at v covers until it stops: v² / 2a.
float stopping_distance(float velocity) {
    // At 400 this is 160,000 / 4,000 = 40. Speeds are per second although instants count
    // milliseconds.
    return velocity * velocity / (2 * DECELERATION);
}

TEST(ConstantDeceleration, SlowsDownAtAConstantRate) {
    ConstantDeceleration motion({400, DECELERATION}, 0, limit_at(1000), 0);
    float value = 0;
    // After 0.1 s the position is 40 - 10 = 30 and the speed has halved to 200, so the motion is
    // not over.
    EXPECT_FALSE(motion.step(value, 100));
    // s = v t - a t² / 2
    EXPECT_NEAR(value, 400 * 0.1f - DECELERATION * 0.01f / 2, 1e-4f);
    EXPECT_NEAR(motion.velocity(), 400 - DECELERATION * 0.1f, 1e-3f);
    // A step past the moment it stops goes only as far as the stop.
    EXPECT_TRUE(motion.step(value, 5000));
    // Put into the formula directly, 5 s would give a point far behind the start, as the speed
    // would have turned round.
    EXPECT_NEAR(value, stopping_distance(400), 1e-4f);
    EXPECT_EQ(motion.velocity(), 0);
}

TEST(ConstantDeceleration, MovesTowardsTheLimitAndNeverPastIt) {
    // In each case, stop is where the motion should end: at the limit if that is nearer than the
    // stopping distance of 40, otherwise after 40.
    const struct {
        const char* what;
        float start;
        float limit;
        float velocity;
        float stop;
    } cases[] = {
        {"up, stopping on its own", 0, 1000, 400, stopping_distance(400)},
        {"down, stopping on its own", 0, -1000, -400, -stopping_distance(400)},
        {"above the limit it moves down whatever the sign", 0, -1000, 400, -stopping_distance(400)},
        {"up to the limit", 0, 20, 400, 20},
        {"down to the limit", 0, -20, -400, -20},
        {"at the limit, thrown up", 5, 5, 400, 5},
        {"at the limit, thrown down", 5, 5, -400, 5},
        {"without speed", 0, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConstantDeceleration motion({c.velocity, DECELERATION}, c.start, limit_at(c.limit), 0);
        float value = c.start;
        float before = value;
        bool finished = false;
        // A speed of 400 is used up after 200 ms, so the bound of 2,000 only keeps a motion that
        // fails to finish from looping forever.
        for (Instant t = 16; !finished && t < 2000; t += 16) {
            finished = motion.step(value, t);
            // Monotonic, never beyond the limit.
            EXPECT_GE((value - before) * (c.stop - c.start), 0);
            // Distances from the start are compared, so one check serves limits above and below.
            // Where start and limit are equal, it forbids any movement.
            EXPECT_LE(std::abs(value - c.start), std::abs(c.limit - c.start));
            before = value;
        }
        EXPECT_TRUE(finished);
        if (c.stop == c.limit) {
            EXPECT_EQ(value, c.limit) << "exactly at the limit";
        } else {
            EXPECT_NEAR(value, c.stop, 1e-3f);
        }
    }
}

TEST(ConstantDeceleration, TheLimitFollowsItsBinding) {
    Property<LogicalLength> edge(LogicalLength(-1000));
    auto limit = std::make_unique<Property<LogicalLength>>();
    limit->set_binding([&edge] { return edge.get(); });
    ConstantDeceleration motion({-400, DECELERATION}, 0, std::move(limit), 0);
    float value = 0;
    EXPECT_FALSE(motion.step(value, 50));
    EXPECT_GT(value, -20);
    // At 50 ms the motion is at -17.5. By 100 ms it would be at -30, but the limit is now -20, so
    // it must end exactly there.
    edge.set(LogicalLength(-20));
    EXPECT_TRUE(motion.step(value, 100));
    EXPECT_EQ(value, -20);
}

// A motion that starts below its limit goes up, so a negative speed contradicts it. NaN fails the
// same check because its comparisons are false.
TEST(ConstantDecelerationDeathTest, BelowTheLimitTheVelocityMustNotBeNegative) {
    EXPECT_DEATH(ConstantDeceleration({-5, DECELERATION}, -10, limit_at(0), 0),
                 "assertion failed: initial_velocity >= 0\\.");
    EXPECT_DEATH(ConstantDeceleration({std::numeric_limits<float>::quiet_NaN(), DECELERATION}, -10,
                                      limit_at(0), 0),
                 "assertion failed: initial_velocity >= 0\\.");
}

// A positive speed is accepted here and turned downwards, as the table above shows, but NaN has no
// sign to turn.
TEST(ConstantDecelerationDeathTest, AboveTheLimitTheVelocityMustBeANumber) {
    EXPECT_DEATH(ConstantDeceleration({std::numeric_limits<float>::quiet_NaN(), DECELERATION}, 0,
                                      limit_at(-100), 0),
                 "assertion failed: initial_velocity <= 0\\.");
}

// With start and limit equal there is no direction to check, so NaN does not abort and the first
// step finishes in place.
TEST(ConstantDeceleration, AtTheLimitAVelocityThatIsNotANumberIsNone) {
    ConstantDeceleration motion({std::numeric_limits<float>::quiet_NaN(), DECELERATION}, 5,
                                limit_at(5), 0);
    float value = 5;
    EXPECT_TRUE(motion.step(value, 16));
    EXPECT_EQ(value, 5);
}

} // namespace
} // namespace korva
