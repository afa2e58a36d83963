// ConstantDeceleration: the motion of a value thrown at an initial speed that slows down at a
// constant rate until it stops or reaches a limit, as content keeps gliding after a flick. The
// limit is a property, so that it can follow what it is computed from (the content's size)
// while the value moves; the value never passes it.
#pragma once

#include "core/animations/instant.h"
#include "core/geometry/lengths.h"
#include "core/properties/property.h"

#include <memory>

namespace korva {

struct ConstantDecelerationParameters {
    // Units per second; its sign says which way the value moves.
    float initial_velocity = 0;
    // Units per second squared; only its magnitude counts.
    float deceleration = 0;
};

class ConstantDeceleration {
public:
    // Starts at start_value at the given instant. A value below the limit must move up
    // towards it: a negative velocity is the fatal "assertion failed: initial_velocity >= 0.".
    // A value above the limit moves down whatever the velocity's sign; a velocity that is not a
    // number is the fatal "assertion failed: initial_velocity <= 0.". A value at the limit stays
    // there.
    ConstantDeceleration(ConstantDecelerationParameters parameters, float start_value,
                         std::unique_ptr<Property<LogicalLength>> limit, Instant start_time);

    // Advances value from the previous step to now; true once the motion is over: the value
    // stopped, or it reached the limit and was set to it exactly.
    bool step(float& value, Instant now);

    float velocity() const { return velocity_; }

private:
    std::unique_ptr<Property<LogicalLength>> limit_;
    float velocity_ = 0;
    // Signed like the velocity, so that it always slows the motion down.
    float deceleration_ = 0;
    bool moving_up_ = true;
    Instant last_time_ = 0;
};

} // namespace korva
