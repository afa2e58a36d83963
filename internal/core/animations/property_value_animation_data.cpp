#include "core/animations/property_value_animation_data.h"

#include <bit>
#include <cmath>

namespace korva::detail {
namespace {

using Show = AnimationStep::Show;

Instant elapsed_since(Instant start, Instant now) {
    // A start in the future (an instant the details supplied) has not begun yet.
    return now > start ? now - start : 0;
}

bool runs_backwards(AnimationDirection direction, std::uint64_t iteration) {
    const bool odd = iteration % 2 != 0;
    switch (direction) {
    case AnimationDirection::Normal:
        return false;
    case AnimationDirection::Reverse:
        return true;
    case AnimationDirection::Alternate:
        return odd;
    case AnimationDirection::AlternateReverse:
        return !odd;
    }
    return false;
}

bool alternates(AnimationDirection direction) {
    switch (direction) {
    case AnimationDirection::Normal:
    case AnimationDirection::Reverse:
        return false;
    case AnimationDirection::Alternate:
    case AnimationDirection::AlternateReverse:
        return true;
    }
    return false;
}

AnimationStep in_motion(AnimationDirection direction, std::uint64_t iteration, float progress) {
    return {Show::Progress, runs_backwards(direction, iteration) ? 1.0f - progress : progress,
            false};
}

// Before the first iteration the property rests where that iteration starts.
AnimationStep start_of_first_iteration(AnimationDirection direction) {
    return {runs_backwards(direction, 0) ? Show::To : Show::From, 0, false};
}

// After the last iteration it rests where that iteration ended.
AnimationStep end_of_iteration(AnimationDirection direction, std::uint64_t iteration) {
    return {runs_backwards(direction, iteration) ? Show::From : Show::To, 0, true};
}

bool more_iterations(const PropertyAnimation& details, std::uint64_t iteration) {
    return details.iteration_count < 0 ||
           static_cast<double>(iteration + 1) < static_cast<double>(details.iteration_count);
}

// One step of an iteration along an easing curve; none when the state changed and the machine
// must run again.
std::optional<AnimationStep> curve_step(const AnimationTimeline& line, Instant now) {
    const PropertyAnimation& details = line.details;
    if (details.duration <= 0 || details.iteration_count == 0) {
        line.state = AnimationState::done(0);
        return std::nullopt;
    }
    const auto duration = static_cast<Instant>(details.duration);
    Instant elapsed = elapsed_since(line.start_time, now);
    if (elapsed >= duration) {
        const Instant whole = elapsed / duration;
        const Instant rest = elapsed - whole * duration;
        line.state.iteration += whole;
        line.start_time = now - rest;
        elapsed = rest;
    }
    const std::uint64_t iteration = line.state.iteration;
    if (!(details.iteration_count < 0)) {
        // In doubles: an iteration count far beyond any duration must not overflow.
        const double played = static_cast<double>(iteration) * static_cast<double>(duration) +
                              static_cast<double>(elapsed);
        if (!(played < static_cast<double>(duration) * details.iteration_count)) {
            line.state = AnimationState::done(iteration == 0 ? 0 : iteration - 1);
            return std::nullopt;
        }
    }
    float progress = static_cast<float>(elapsed) / static_cast<float>(duration);
    if (progress > 1.0f) {
        progress = 1.0f;
    }
    const AnimationStep directed = in_motion(details.direction, iteration, progress);
    return AnimationStep{Show::Progress, easing_curve(details.easing, directed.progress), false};
}

// How many of the `whole` iterations that have passed since iteration began end with another
// one to follow: all of them when the animation runs forever, else up to the last iteration.
// Called only when iteration itself has more to follow.
std::uint64_t iterations_to_skip(const PropertyAnimation& details, std::uint64_t iteration,
                                 std::uint64_t whole) {
    if (details.iteration_count < 0 || more_iterations(details, iteration + whole - 1)) {
        return whole;
    }
    // Whether an iteration has more to follow only turns from true to false as it grows.
    std::uint64_t low = 1;
    std::uint64_t high = whole - 1;
    while (low < high) {
        const std::uint64_t middle = low + (high - low + 1) / 2;
        if (more_iterations(details, iteration + middle - 1)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// The spring of the next iteration. A repeating spring starts over from the far end; an
// alternating one turns round where this one is at the end of the iteration, that point seen
// from the other end.
SpringRegime next_iteration_spring(const SpringRegime& spring, const PropertyAnimation& details) {
    const SpringState end = spring.evaluate(static_cast<float>(details.duration) / 1000.0f);
    const float position = alternates(details.direction) ? -(end.position + 1.0f) : -1.0f;
    return SpringRegime::make(position, end.velocity, spring.omega, spring.zeta);
}

bool same_spring(const SpringRegime& a, const SpringRegime& b) {
    const auto same = [](float x, float y) {
        return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
    };
    return a.kind == b.kind && same(a.omega, b.omega) && same(a.zeta, b.zeta) &&
           same(a.initial_position, b.initial_position) && same(a.a, b.a) && same(a.b, b.b) &&
           same(a.c, b.c);
}

// The spring count iterations on. Each iteration's spring follows from the one before alone,
// so once a spring comes round again the rest of the way repeats. Damping brings every spring
// to one that repeats itself or alternates between two (a growing one ends at not-a-number),
// within 4 to 260 iterations, the slowest for the bounciest springs; a cycle search (Brent's)
// finds the repetition, and only the remainder of the count modulo the cycle's length is
// walked. The result is exactly that of walking every iteration.
SpringRegime spring_after_iterations(SpringRegime spring, const PropertyAnimation& details,
                                     std::uint64_t count) {
    SpringRegime mark = spring;
    std::uint64_t since_mark = 0;
    std::uint64_t next_mark = 1;
    for (std::uint64_t done = 0; done < count;) {
        spring = next_iteration_spring(spring, details);
        ++done;
        ++since_mark;
        if (same_spring(spring, mark)) {
            for (std::uint64_t rest = (count - done) % since_mark; rest > 0; --rest) {
                spring = next_iteration_spring(spring, details);
            }
            return spring;
        }
        if (since_mark == next_mark) {
            mark = spring;
            since_mark = 0;
            next_mark *= 2;
        }
    }
    return spring;
}

// One step of a spring iteration; none when the state changed and the machine must run again.
std::optional<AnimationStep> spring_step(const AnimationTimeline& line, Instant now) {
    const PropertyAnimation& details = line.details;
    // A spring exists only for durations of 1 ms or more; the check on the duration keeps an
    // inconsistent record from looping forever.
    if (details.iteration_count == 0 || !line.spring || details.duration < 1) {
        line.state = AnimationState::done(0);
        return std::nullopt;
    }
    SpringRegime& spring = *line.spring;
    const auto duration = static_cast<Instant>(details.duration);
    const std::uint64_t iteration = line.state.iteration;
    const bool more = more_iterations(details, iteration);
    const Instant elapsed = elapsed_since(line.start_time, now);

    if (more && elapsed >= duration) {
        const std::uint64_t missed = iterations_to_skip(details, iteration, elapsed / duration);
        spring = spring_after_iterations(spring, details, missed);
        line.state.iteration += missed;
        line.start_time += missed * duration;
        return std::nullopt;
    }

    const SpringState now_state = spring.evaluate(static_cast<float>(elapsed) / 1000.0f);
    const bool at_rest =
        std::fabs(now_state.position) < 0.001f && std::fabs(now_state.velocity) < 0.05f;
    if (at_rest) {
        if (!more) {
            line.state = AnimationState::done(iteration);
            return std::nullopt;
        }
        // A spring at rest from its very start would start its next iteration at once, and
        // the next, without end; it waits for the next tick instead.
        if (elapsed != 0) {
            line.state.iteration += 1;
            line.start_time = now;
            return std::nullopt;
        }
    } else if (elapsed >= duration && !line.settling) {
        line.settling = true;
        spring = spring_settle_within(spring, details.duration, spring.omega);
        line.start_time += duration;
        return std::nullopt;
    }
    return in_motion(details.direction, iteration, now_state.position + 1.0f);
}

} // namespace

AnimationStep advance_animation(const AnimationTimeline& line, Instant now) {
    const PropertyAnimation& details = line.details;
    if (!details.enabled) {
        return {Show::To, 0, true};
    }
    for (;;) {
        switch (line.state.phase) {
        case AnimationPhase::Delaying: {
            if (details.delay > 0) {
                const auto delay = static_cast<Instant>(details.delay);
                if (elapsed_since(line.start_time, now) < delay) {
                    return start_of_first_iteration(details.direction);
                }
                line.start_time += delay;
            }
            line.state = AnimationState::animating(0);
            break;
        }
        case AnimationPhase::Animating: {
            const std::optional<AnimationStep> step = details.easing.tag == EasingCurve::Tag::Spring
                                                          ? spring_step(line, now)
                                                          : curve_step(line, now);
            if (step) {
                return *step;
            }
            break;
        }
        case AnimationPhase::Done:
            return end_of_iteration(details.direction, line.state.iteration);
        }
    }
}

std::optional<float> spring_speed(const AnimationState& state,
                                  const std::optional<SpringRegime>& spring,
                                  const PropertyAnimation& details, Instant start_time,
                                  Instant now) {
    if (details.easing.tag != EasingCurve::Tag::Spring ||
        state.phase != AnimationPhase::Animating || !spring) {
        return std::nullopt;
    }
    const float seconds = static_cast<float>(elapsed_since(start_time, now)) / 1000.0f;
    return spring->evaluate(seconds).velocity;
}

} // namespace korva::detail
