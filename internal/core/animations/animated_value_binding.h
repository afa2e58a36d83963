// Animating a property to a fixed value: the property moves from where it is now to the target
// and becomes a plain property holding the target once the animation is over. A plain write
// during the animation replaces it, like any binding.
#pragma once

#include "core/animations/animation_driver.h"
#include "core/animations/interpolate.h"
#include "core/animations/property_animation.h"
#include "core/animations/property_value_animation_data.h"
#include "core/base/checked_cell.h"
#include "core/properties/binding_callable.h"
#include "core/properties/property.h"

#include <optional>
#include <utility>

namespace korva {

template <Interpolatable T>
struct AnimatedValueBinding {
    explicit AnimatedValueBinding(PropertyValueAnimationData<T> data)
        : animation_data(std::in_place, std::move(data)) {}
    // Only to move the binding into its record, before anybody can have borrowed the data.
    AnimatedValueBinding(AnimatedValueBinding&& other)
        : animation_data(std::in_place, std::move(other.animation_data.get_unchecked())) {}

    // False for a tick of the clock while the animation still shows its start (its delay).
    bool mark_dirty(bool was_dirty) {
        return was_dirty || !animation_data.borrow()->shows_start_at(current_tick_untracked());
    }

    BindingResult evaluate(T& value) {
        InterpolatedValue<T> result = animation_data.borrow_mut()->compute_interpolated_value();
        value = std::move(result.value);
        return result.finished ? BindingResult::RemoveBinding : BindingResult::KeepBinding;
    }

    std::optional<float> velocity() const { return animation_data.borrow()->current_velocity(); }

    CheckedCell<PropertyValueAnimationData<T>> animation_data;
};

// Animates property from its current value to target. A running spring passes its speed on,
// so that interrupting one animation with another does not jerk.
template <Interpolatable T>
void set_animated_value(Property<T>& property, T target, const PropertyAnimation& animation) {
    // Read first: it brings a running animation up to the current tick, and its speed with it.
    T from = property.get_untracked();
    const float velocity = property.handle().current_velocity().value_or(0.0f);
    property.set_binding(AnimatedValueBinding<T>(PropertyValueAnimationData<T>::new_with_velocity(
        std::move(from), std::move(target), animation, velocity)));
}

} // namespace korva
