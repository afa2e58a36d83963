/*
 * Integrates the motion step by step. The constructor fixes the direction from the side of the
 * limit on which the value starts and signs the deceleration to match, so one formula in step
 * serves both directions. Velocity and last instant persist between steps, while the value stays
 * with the caller.
 */
#include "core/animations/constant_deceleration.h"

#include "core/base/fatal.h"

#include <cmath>
#include <utility>

namespace korva {

ConstantDeceleration::ConstantDeceleration(ConstantDecelerationParameters parameters,
                                           float start_value,
                                           std::unique_ptr<Property<LogicalLength>> limit,
                                           Instant start_time)
    : limit_(std::move(limit))
    , last_time_(start_time) {
    const float velocity = parameters.initial_velocity;
    const float deceleration = std::abs(parameters.deceleration);
    const float at = limit_->get_untracked().get();
    if (start_value < at) {
        // Written as a negation so that NaN fails too.
        if (!(velocity >= 0)) [[unlikely]] {
            fatal("assertion failed: initial_velocity >= 0.");
        }
        velocity_ = velocity;
        deceleration_ = deceleration;
        moving_up_ = true;
    } else if (start_value > at) {
        if (std::isnan(velocity)) [[unlikely]] {
            fatal("assertion failed: initial_velocity <= 0.");
        }
        velocity_ = -std::abs(velocity);
        deceleration_ = -deceleration;
        moving_up_ = false;
    } else {
        // At the limit either direction ends at the first step; a speed that is not a number
        // would instead spoil the value, so it counts as none.
        velocity_ = std::isnan(velocity) ? 0.0f : velocity;
        moving_up_ = !(velocity_ < 0);
        deceleration_ = moving_up_ ? deceleration : -deceleration;
    }
}

bool ConstantDeceleration::step(float& value, Instant now) {
    float dt = static_cast<float>(now - last_time_) / 1000.0f;
    last_time_ = now;
    // Past the moment the motion stops nothing moves any more.
    const float time_to_stop = velocity_ == 0 ? 0.0f : std::abs(velocity_ / deceleration_);
    // With velocity 100 and deceleration 50 the motion stops after 2 s, so a 3 s step is cut to 2
    // s and adds 100.
    if (!(dt <= time_to_stop)) {
        dt = time_to_stop;
    }
    const float new_velocity = velocity_ - deceleration_ * dt;
    // The mean of both velocities is exact under constant deceleration, so the result doesn't
    // depend on tick spacing, rounding aside.
    value += dt * (velocity_ + new_velocity) / 2;
    velocity_ = new_velocity;
    // A tracked read, unlike the constructor's: a binding that runs this step is evaluated again
    // when the limit changes.
    const float limit = limit_->get().get();
    if (moving_up_ ? value >= limit : value <= limit) {
        value = limit;
        velocity_ = 0;
        return true;
    }
    return moving_up_ ? velocity_ <= 0 : velocity_ >= 0;
}

} // namespace korva
