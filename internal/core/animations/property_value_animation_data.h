// The running state of one animation: where it started, where it goes, which phase it is in
// (waiting for its delay, in an iteration, or done) and since when. Nothing is advanced per
// frame: each read computes the value afresh from the time elapsed since the current phase
// started, so skipped frames never accumulate error, and an animation costs work only when its
// property is read.
#pragma once

#include "core/animations/animation_driver.h"
#include "core/animations/instant.h"
#include "core/animations/interpolate.h"
#include "core/animations/property_animation.h"
#include "core/animations/spring.h"
#include "core/base/fatal.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

enum class AnimationPhase : std::uint8_t {
    Delaying,
    Animating,
    Done,
};

// The phase, and the iteration it is in (Animating) or ended with (Done).
struct AnimationState {
    AnimationPhase phase = AnimationPhase::Delaying;
    std::uint64_t iteration = 0;

    static constexpr AnimationState delaying() { return {AnimationPhase::Delaying, 0}; }
    static constexpr AnimationState animating(std::uint64_t current_iteration) {
        return {AnimationPhase::Animating, current_iteration};
    }
    static constexpr AnimationState done(std::uint64_t iteration) {
        return {AnimationPhase::Done, iteration};
    }

    friend constexpr bool operator==(const AnimationState&, const AnimationState&) = default;
};

template <typename T>
struct InterpolatedValue {
    T value;
    bool finished = false;
};

namespace detail {

// What a step of the state machine shows, independently of the value type: one of the ends, or
// the movement's progress from from_value (0) to to_value (1).
struct AnimationStep {
    enum class Show : std::uint8_t {
        From,
        To,
        Progress,
    };
    Show show = Show::To;
    float progress = 0;
    bool finished = false;
};

// The fields of an animation that the state machine reads and advances.
struct AnimationTimeline {
    AnimationState& state;
    std::optional<SpringRegime>& spring;
    const PropertyAnimation& details;
    Instant& start_time;
    bool& settling;
};

// Runs the state machine at now until it shows something.
AnimationStep advance_animation(const AnimationTimeline& timeline, Instant now);

// The spring's speed in movements per second, while a spring iteration runs.
std::optional<float> spring_speed(const AnimationState& state,
                                  const std::optional<SpringRegime>& spring,
                                  const PropertyAnimation& details, Instant start_time,
                                  Instant now);

} // namespace detail

template <Interpolatable T>
struct PropertyValueAnimationData {
    AnimationState state;
    std::optional<T> to_value;
    // Only for the Spring easing.
    std::optional<SpringRegime> spring;
    PropertyAnimation details;
    // When the current phase started.
    Instant start_time = 0;
    T from_value{};
    // The spring was already forced to come to rest once.
    bool settling = false;

    // An animation from from to to, starting now, whose spring (if it has one) starts with the
    // given velocity in units per second.
    static PropertyValueAnimationData new_with_velocity(T from, std::optional<T> to,
                                                        const PropertyAnimation& animation,
                                                        float velocity) {
        PropertyValueAnimationData data;
        data.to_value = std::move(to);
        data.details = animation;
        data.start_time = current_tick();
        data.from_value = std::move(from);
        data.spring = data.make_spring(velocity);
        return data;
    }

    // The spring for the current details and end points, if the easing is a spring.
    std::optional<SpringRegime> make_spring(float velocity) const {
        if (details.easing.tag != EasingCurve::Tag::Spring) {
            return std::nullopt;
        }
        return compute_spring(details, progress_velocity(velocity));
    }

    // Whether the value at now is still the one the animation showed while it waited for its
    // delay: through the delay, and at its end while the first step shows the same.
    bool shows_start_at(Instant now) const {
        if (state.phase != AnimationPhase::Delaying) {
            return false;
        }
        PropertyValueAnimationData at_start = *this;
        PropertyValueAnimationData at_now = *this;
        const InterpolatedValue<T> start = at_start.interpolated_value_at(start_time);
        const InterpolatedValue<T> current = at_now.interpolated_value_at(now);
        return !current.finished && current.value == start.value;
    }

    // The value at the current tick, and whether the animation is over. Reading the tick
    // makes the binding that computes this depend on the animation clock.
    InterpolatedValue<T> compute_interpolated_value() {
        // The clock cannot move while one value is computed, so it is read once.
        return interpolated_value_at(current_tick());
    }

    // The value at now, advancing the animation's phases up to it.
    InterpolatedValue<T> interpolated_value_at(Instant now) {
        if (!to_value) [[unlikely]] {
            fatal("The animation should have a to_value");
        }
        const detail::AnimationStep step = detail::advance_animation(
            detail::AnimationTimeline{state, spring, details, start_time, settling}, now);
        switch (step.show) {
        case detail::AnimationStep::Show::From:
            return {from_value, step.finished};
        case detail::AnimationStep::Show::To:
            return {*to_value, step.finished};
        case detail::AnimationStep::Show::Progress:
            break;
        }
        return {Interpolation<T>::interpolate(from_value, *to_value, step.progress), step.finished};
    }

    // The speed of a running spring in units per second; none for any other animation.
    std::optional<float> current_velocity() const {
        if constexpr (InterpolatableOnAnAxis<T>) {
            if (!to_value) {
                return std::nullopt;
            }
            const std::optional<float> speed =
                detail::spring_speed(state, spring, details, start_time, current_tick());
            if (!speed) {
                return std::nullopt;
            }
            return *speed * Interpolation<T>::span(from_value, *to_value);
        } else {
            return std::nullopt;
        }
    }

private:
    // A velocity in units per second as movements per second.
    float progress_velocity(float velocity) const {
        if constexpr (InterpolatableOnAnAxis<T>) {
            if (!to_value) {
                return 0.0f;
            }
            const float span = Interpolation<T>::span(from_value, *to_value);
            return span != 0.0f ? velocity / span : 0.0f;
        } else {
            return 0.0f;
        }
    }
};

} // namespace korva
