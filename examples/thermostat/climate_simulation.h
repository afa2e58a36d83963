// The thermostat's native side: a room that warms or cools by half a degree every two seconds
// toward the target while the mode asks for it, and says whether the heating (or cooling) runs.
#pragma once

#include "climate.h"
#include "core/base/rc.h"
#include "core/platform/timer.h"

#include <cstdint>

namespace korva::thermostat {

// One step of the room: toward the target by half a degree in the mode's direction, and
// whether the plant runs for it. Off, or at the target, nothing runs.
struct RoomStep {
    float room;
    bool running;
};
RoomStep step_room(float room, std::int32_t target, std::int32_t mode);

// The simulation of the room that a window's Climate global shows; it steps the room while it
// lives.
class ClimateSimulation {
public:
    explicit ClimateSimulation(Rc<Climate> climate);
    ClimateSimulation(const ClimateSimulation&) = delete;
    ClimateSimulation& operator=(const ClimateSimulation&) = delete;

private:
    Timer timer_;
};

} // namespace korva::thermostat
