/*
 * Feeds timed movements into a five-slot buffer and checks the mean velocity and last time it
 * reports, for no samples, partial fills, wrap-around and a clear.
 */
#include "core/items/velocity_ring_buffer.h"

#include <gtest/gtest.h>
#include <vector>

namespace korva {
namespace {

struct Sample {
    Instant time;
    LogicalVector delta;
};

// The oldest delta led up to the oldest time, so it lies outside the measured span. In "five", the
// later deltas sum to (40, 20) over 40 time units; the expected (1000, 500) is that quotient times
// 1000. A span of zero gives zero velocity instead of a division by zero.
TEST(VelocityRingBuffer, TheSpeedIsTheMovementAfterTheOldestSampleOverTheTimeSinceIt) {
    const struct {
        const char* what;
        std::vector<Sample> samples;
        LogicalVector velocity;
    } cases[] = {
        {"none", {}, {0, 0}},
        {"one", {{10, {5, 5}}}, {0, 0}},
        {"two: the first delta does not count", {{10, {100, 0}}, {20, {0, -10}}}, {0, -1000}},
        {"no time between them", {{10, {1, 1}}, {10, {2, 2}}}, {0, 0}},
        {"five",
         {{0, {9, 9}}, {10, {10, 0}}, {20, {10, 0}}, {30, {10, 0}}, {40, {10, 20}}},
         {1000, 500}},
        // The first two are overwritten: the oldest is the one at t = 20.
        {"seven, wrapped",
         {{0, {99, 0}},
          {5, {99, 0}},
          {20, {99, 0}},
          {30, {-10, 0}},
          {40, {-10, 0}},
          {50, {-10, 0}},
          {60, {-10, 0}}},
         {-1000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VelocityRingBuffer<5> buffer;
        for (const Sample& sample : c.samples) {
            buffer.push(sample.time, sample.delta);
        }
        EXPECT_EQ(buffer.mean_velocity(), c.velocity);
        // back() on an empty vector is undefined, so the empty case is checked apart.
        if (c.samples.empty()) {
            EXPECT_FALSE(buffer.last_time());
        } else {
            EXPECT_EQ(buffer.last_time(), c.samples.back().time);
        }
    }
}

TEST(VelocityRingBuffer, ClearingForgetsEverySample) {
    VelocityRingBuffer<5> buffer;
    // Seven pushes overfill the five slots, so the clear is tested on a wrapped buffer.
    for (Instant t = 0; t < 70; t += 10) {
        buffer.push(t, {10, 0});
    }
    buffer.clear();
    EXPECT_FALSE(buffer.last_time());
    buffer.push(100, {10, 0});
    // One sample spans no time; a survivor from before the clear would make this nonzero.
    EXPECT_EQ(buffer.mean_velocity(), LogicalVector{});
}

} // namespace
} // namespace korva
