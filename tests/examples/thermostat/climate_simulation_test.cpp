// The thermostat's room: half a degree a step toward the target in the mode's direction.
#include "climate_simulation.h"

#include <gtest/gtest.h>

namespace korva::thermostat {
namespace {

struct Step {
    float room;
    std::int32_t target;
    std::int32_t mode;
    float next_room;
    bool running;
};

class RoomStepTest : public ::testing::TestWithParam<Step> {};

TEST_P(RoomStepTest, MovesTowardTheTargetOnlyInTheModesDirection) {
    const Step& step = GetParam();
    const RoomStep next = step_room(step.room, step.target, step.mode);
    EXPECT_EQ(next.room, step.next_room);
    EXPECT_EQ(next.running, step.running);
}

INSTANTIATE_TEST_SUITE_P(Steps, RoomStepTest,
                         ::testing::Values(
                             // Heating: up to the target, then idle; never cools.
                             Step{19.5f, 21, 0, 20.0f, true}, Step{20.5f, 21, 0, 21.0f, true},
                             Step{21.0f, 21, 0, 21.0f, false}, Step{22.0f, 21, 0, 22.0f, false},
                             // Cooling: down to the target; never heats.
                             Step{23.0f, 21, 1, 22.5f, true}, Step{21.0f, 21, 1, 21.0f, false},
                             Step{19.0f, 21, 1, 19.0f, false},
                             // Off: the room stays as it is.
                             Step{19.0f, 21, 2, 19.0f, false}, Step{25.0f, 21, 2, 25.0f, false}));

TEST(RoomStepTest, HalfDegreesStayExactOverALongWarmUp) {
    // The screens print the room as a number: 0.5 steps must never drift into 20.499999.
    float room = 5.0f;
    for (int i = 0; i < 50; ++i) {
        room = step_room(room, 30, 0).room;
    }
    EXPECT_EQ(room, 30.0f);
}

} // namespace
} // namespace korva::thermostat
