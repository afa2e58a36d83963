// Animating every change of a binding: the property follows an ordinary binding (the target),
// but when the target changes the property moves to the new target along an animation instead
// of jumping. The first value is shown at once. A later change animates from wherever the
// property is on screen, starting at the tick when the change was noticed or at the instant the
// animation details name (generated code passes the time at which the driving state changed).
//
// The target binding lives in a property handle of its own inside this binding, so dependency
// tracking tells the two kinds of dirty marks apart: a mark with the target dirty is a change of
// target; a mark with the target clean came from the clock (or from an input of the details)
// and only moves the running animation on, or, while the animation still waits for its delay,
// changes nothing at all.
#pragma once

#include "core/animations/animation_driver.h"
#include "core/animations/instant.h"
#include "core/animations/interpolate.h"
#include "core/animations/property_animation.h"
#include "core/animations/property_value_animation_data.h"
#include "core/base/checked_cell.h"
#include "core/base/erased_weak_fn.h"
#include "core/base/fatal.h"
#include "core/properties/binding_callable.h"
#include "core/properties/property.h"
#include "core/properties/property_binding.h"
#include "core/properties/property_handle.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace korva {

// What the details function of an animated binding yields: the animation, and optionally the
// instant it starts at.
struct AnimationDetails {
    PropertyAnimation animation;
    std::optional<Instant> start_instant;
};

enum class AnimatedBindingState : std::uint8_t {
    Animating = 0,
    NotAnimating = 1,
    // The target changed; the next evaluation starts the animation towards it.
    ShouldStart = 2,
};

template <Interpolatable T, typename DetailsFn>
requires std::same_as<std::invoke_result_t<DetailsFn&>, AnimationDetails>
struct AnimatedBindingCallable {
    // Takes ownership of target, the record of the ordinary binding.
    AnimatedBindingCallable(BindingHolder* target, DetailsFn details)
        : animation_data(std::in_place, PropertyValueAnimationData<T>::new_with_velocity(
                                            T{}, std::nullopt, PropertyAnimation{}, 0.0f))
        , pending_start(current_tick())
        , compute_animation_details(std::move(details)) {
        target_binding.set_binding_impl(target);
    }
    // Only to move the binding into its record: nothing depends on the target binding yet, so
    // its record can change handles.
    AnimatedBindingCallable(AnimatedBindingCallable&& other)
        : animation_data(std::in_place, std::move(other.animation_data.get_unchecked()))
        , pending_start(other.pending_start)
        , pending_velocity(other.pending_velocity)
        , compute_animation_details(std::move(other.compute_animation_details))
        , state(other.state) {
        if (BindingHolder* target = other.target_binding.detach_binding()) {
            target_binding.set_binding_impl(target);
        }
    }

    // False for a tick of the clock while the running animation still shows its start (through
    // its delay): the value stays, so nothing that reads it has to look again.
    bool mark_dirty(bool was_dirty) {
        if (state == AnimatedBindingState::ShouldStart) {
            return true;
        }
        if (!target_binding.is_dirty()) {
            return was_dirty || state != AnimatedBindingState::Animating ||
                   !animation_data.borrow()->shows_start_at(current_tick_untracked());
        }
        pending_velocity = animation_data.borrow()->current_velocity().value_or(0.0f);
        state = AnimatedBindingState::ShouldStart;
        pending_start = current_tick_untracked();
        return true;
    }

    BindingResult evaluate(T& value) {
        target_binding.register_as_dependency_to_current_binding();
        switch (state) {
        case AnimatedBindingState::NotAnimating:
            target_binding.update(&value);
            return BindingResult::KeepBinding;
        case AnimatedBindingState::ShouldStart:
            start_towards_new_target(value);
            break;
        case AnimatedBindingState::Animating:
            break;
        }
        state = AnimatedBindingState::Animating;
        InterpolatedValue<T> result = animation_data.borrow_mut()->compute_interpolated_value();
        value = std::move(result.value);
        if (result.finished) {
            state = AnimatedBindingState::NotAnimating;
        }
        return BindingResult::KeepBinding;
    }

    std::optional<float> velocity() const { return animation_data.borrow()->current_velocity(); }

    CheckedCell<PropertyValueAnimationData<T>> animation_data;
    // The tick at which the change of target was noticed.
    Instant pending_start = 0;
    PropertyHandle target_binding;
    // The speed of the interrupted animation, for a spring to carry on.
    float pending_velocity = 0;
    DetailsFn compute_animation_details;
    AnimatedBindingState state = AnimatedBindingState::NotAnimating;

private:
    // value is what the property shows now, the start of the new animation.
    void start_towards_new_target(const T& value) {
        T target = animation_data.borrow()->to_value.value_or(value);
        target_binding.update(&target);
        if (animation_data.borrow()->to_value == target) {
            // A recomputation that gives the same target keeps the running animation.
            return;
        }
        // Called before the data is borrowed: it may read properties.
        const AnimationDetails details = compute_animation_details();
        auto data = animation_data.borrow_mut();
        data->to_value = std::move(target);
        data->from_value = value;
        data->start_time = details.start_instant.value_or(pending_start);
        data->state = AnimationState::delaying();
        data->details = details.animation;
        data->spring = data->make_spring(pending_velocity);
        data->settling = false;
    }
};

// Makes property follow binding (a function object returning T, or a binding type), animating
// each change with the details that compute_details yields at the time of the change.
template <Interpolatable T, typename B, typename DetailsFn>
void set_animated_binding(Property<T>& property, B binding, DetailsFn compute_details) {
    BindingHolder* target = alloc_binding_holder<T>(as_binding_callable<T>(std::move(binding)));
    property.set_binding(AnimatedBindingCallable<T, DetailsFn>(target, std::move(compute_details)));
}

// The erased form of generated code. The target binding of a component that is gone yields T's
// default, like any erased binding; its details cannot be made up, so asking for them is fatal.
template <Interpolatable T, typename VTable>
void set_animated_property_binding_impl(Property<T>& property, ErasedWeakFn<VTable, T()> binding,
                                        ErasedWeakFn<VTable, AnimationDetails()> compute_details) {
    set_animated_binding(property, ErasedBinding<T, VTable>{std::move(binding)},
                         [details = std::move(compute_details)] {
                             std::optional<AnimationDetails> computed = details.upgrade_and_call();
                             if (!computed) [[unlikely]] {
                                 fatal("binding evaluated on dropped component");
                             }
                             return *computed;
                         });
}

} // namespace korva
