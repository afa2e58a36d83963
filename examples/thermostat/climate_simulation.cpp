/*
 * Each timer tick reads room, target and mode from the shared Climate, computes one step and
 * writes room and running back.
 */
#include "climate_simulation.h"

#include "core/platform/duration.h"

#include <utility>

namespace korva::thermostat {

namespace {

constexpr Duration step_interval = Duration::from_millis(2000);
constexpr float half_degree = 0.5f;
constexpr std::int32_t heat = 0;
constexpr std::int32_t cool = 1;

} // namespace

RoomStep step_room(float room, std::int32_t target, std::int32_t mode) {
    const float wanted = static_cast<float>(target);
    if (mode == heat && room < wanted) {
        // Heating from 20.8 toward 21 gives 21.3, still reported as running; the next step keeps
        // 21.3 and reports false.
        return {room + half_degree, true};
    }
    if (mode == cool && room > wanted) {
        return {room - half_degree, true};
    }
    return {room, false};
}

ClimateSimulation::ClimateSimulation(Rc<Climate> climate) {
    // The callback holds its own Rc, so the Climate stays alive for later ticks.
    timer_.start(TimerMode::Repeated, step_interval, [climate = std::move(climate)] {
        const RoomStep step =
            step_room(climate->room.get(), climate->target.get(), climate->mode.get());
        climate->room.set(step.room);
        climate->running.set(step.running);
    });
}

} // namespace korva::thermostat
