// Physics animations: a property whose value follows a simulated motion (a constant
// deceleration) instead of an easing curve towards a target. The binding steps the simulation
// at every tick of the animation clock and removes itself when the motion is over. Writes to
// the property do not remove it: the motion goes on from the written value, so that what moves
// the value by other means (a drag) and the motion add up.
#pragma once

#include "core/animations/animation_driver.h"
#include "core/animations/constant_deceleration.h"
#include "core/geometry/lengths.h"
#include "core/properties/binding_callable.h"
#include "core/properties/property.h"

#include <memory>
#include <optional>
#include <utility>

namespace korva {

struct PhysicsAnimationBinding {
    ConstantDeceleration simulation;

    BindingResult evaluate(LogicalLength& value) {
        float moved = value.get();
        const bool finished = simulation.step(moved, current_tick());
        value = LogicalLength(moved);
        return finished ? BindingResult::RemoveBinding : BindingResult::KeepBinding;
    }
    bool intercept_set(const LogicalLength&) { return true; }
    std::optional<float> velocity() const { return simulation.velocity(); }
};

// Throws the property from its current value, at the current animation tick, towards limit.
inline void set_physic_animation_value(Property<LogicalLength>& property,
                                       ConstantDecelerationParameters parameters,
                                       std::unique_ptr<Property<LogicalLength>> limit) {
    const float start = property.get_untracked().get();
    const Instant now = animation_driver().global_instant.get_untracked();
    property.set_binding(
        PhysicsAnimationBinding{ConstantDeceleration(parameters, start, std::move(limit), now)});
}

} // namespace korva
