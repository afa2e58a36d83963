/*
 * Solves a damped spring in closed form. The damping ratio picks one of three solution shapes, and
 * the starting position and velocity are folded into coefficients whose meaning depends on that
 * shape. Evaluation reads them for a given time and changes nothing, while settling samples one
 * spring and starts another from that sample.
 */
#include "core/animations/spring.h"

#include "core/geometry/trigonometry.h"

#include <cmath>
#include <numbers>

namespace korva {

SpringRegime SpringRegime::make(float x0, float u0, float omega, float zeta) {
    SpringRegime spring;
    spring.omega = omega;
    spring.zeta = zeta;
    spring.initial_position = x0;
    // The band around 1 keeps the other two shapes from dividing by a term that vanishes as zeta
    // nears 1.
    if (std::fabs(zeta - 1.0f) < 0.001f) {
        spring.kind = Kind::CriticallyDamped;
        spring.a = u0 + omega * x0;
    } else if (zeta < 1.0f) {
        spring.kind = Kind::Underdamped;
        spring.a = omega * std::sqrt(1.0f - zeta * zeta);
        spring.b = (u0 + x0 * omega * zeta) / spring.a;
    } else {
        spring.kind = Kind::Overdamped;
        // Root is smaller than zeta, so with a positive omega both rates are negative: zeta 1.25
        // gives root 0.75 and rates of -0.5 and -2 times omega.
        const float root = std::sqrt(zeta * zeta - 1.0f);
        spring.a = omega * (root - zeta);
        spring.b = omega * (-zeta - root);
        spring.c = (u0 - x0 * spring.b) / (spring.a - spring.b);
    }
    return spring;
}

SpringState SpringRegime::evaluate(float t) const {
    const float x0 = initial_position;
    switch (kind) {
    case Kind::CriticallyDamped: {
        const float decay = std::exp(-omega * t);
        const float linear = x0 + a * t;
        // The velocity is the derivative of linear * decay; at t = 0 it reduces to the initial
        // velocity given to make.
        return {linear * decay, (a - omega * linear) * decay};
    }
    case Kind::Underdamped: {
        const float decay = std::exp(-zeta * omega * t);
        const float cos = cos_f32(a * t);
        const float sin = sin_f32(a * t);
        const float wave = x0 * cos + b * sin;
        const float wave_slope = -x0 * a * sin + b * a * cos;
        return {decay * wave, decay * (wave_slope - zeta * omega * wave)};
    }
    case Kind::Overdamped: {
        const float fast = std::exp(a * t);
        const float slow = std::exp(b * t);
        return {c * fast + (x0 - c) * slow, c * a * fast + (x0 - c) * b * slow};
    }
    }
    return {};
}

std::optional<SpringRegime> compute_spring(const PropertyAnimation& details,
                                           float initial_velocity) {
    if (details.duration < 1) {
        return std::nullopt;
    }
    const float seconds = static_cast<float>(details.duration) / 1000.0f;
    // One undamped swing lasts the whole duration: 500 ms gives about 12.57 radians per second.
    const float omega = 2.0f * std::numbers::pi_v<float> / seconds;
    const float zeta = 1.0f - details.easing.bounce();
    const SpringRegime spring = SpringRegime::make(-1.0f, initial_velocity, omega, zeta);
    // A spring that is not finite would show not-a-number for ever and never come to rest.
    if (!std::isfinite(spring.a) || !std::isfinite(spring.b) || !std::isfinite(spring.c)) {
        return std::nullopt;
    }
    return spring;
}

// The new spring counts time from the sampled moment, so the caller must move its start time on by
// duration_ms too.
SpringRegime spring_settle_within(const SpringRegime& spring, std::int32_t duration_ms,
                                  float omega) {
    const SpringState state = spring.evaluate(static_cast<float>(duration_ms) / 1000.0f);
    float zeta = 1.0f;
    switch (spring.kind) {
    case SpringRegime::Kind::Underdamped:
        // A NaN ratio takes the floor too.
        zeta = spring.zeta >= 0.13f ? spring.zeta : 0.13f;
        break;
    case SpringRegime::Kind::CriticallyDamped:
    case SpringRegime::Kind::Overdamped:
        break;
    }
    return SpringRegime::make(state.position, state.velocity, omega, zeta);
}

} // namespace korva
