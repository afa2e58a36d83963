// The state property of a component that declares states: which state is active, which was
// active before, and when the switch happened. The change time is the tick at which an input of
// the state binding first changed, not the tick of the read that noticed it, so transitions
// animate from the moment the inputs changed.
#pragma once

#include "core/animations/animation_driver.h"
#include "core/animations/instant.h"
#include "core/base/erased_weak_fn.h"
#include "core/base/fatal.h"
#include "core/properties/binding_callable.h"
#include "core/properties/property.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

struct StateInfo {
    std::int32_t current_state = 0;
    std::int32_t previous_state = 0;
    Instant change_time = 0;

    bool operator==(const StateInfo&) const = default;
};

// F computes the index of the active state.
template <typename F>
struct StateInfoBinding {
    std::optional<Instant> dirty_time;
    F function;

    void mark_dirty(bool /*was_dirty*/) {
        if (!dirty_time) {
            dirty_time = current_tick_untracked();
        }
    }

    BindingResult evaluate(StateInfo& info) {
        const std::int32_t new_state = function();
        const std::optional<Instant> marked = std::exchange(dirty_time, std::nullopt);
        if (new_state != info.current_state) {
            info.previous_state = info.current_state;
            // Taken once: a later tick changes nothing here.
            info.change_time = marked ? *marked : current_tick_untracked();
            info.current_state = new_state;
        }
        return BindingResult::KeepBinding;
    }
};

template <typename F>
requires std::same_as<std::invoke_result_t<F&>, std::int32_t>
void set_state_binding(Property<StateInfo>& property, F function) {
    property.set_binding(StateInfoBinding<F>{std::nullopt, std::move(function)});
}

// The erased form of generated code. Unlike plain bindings, a state binding whose component is
// gone cannot pick a meaningful state, so its evaluation is fatal.
template <typename VTable>
void set_property_state_binding_impl(Property<StateInfo>& property,
                                     ErasedWeakFn<VTable, std::int32_t()> function) {
    set_state_binding(property, [function = std::move(function)] {
        const std::optional<std::int32_t> state = function.upgrade_and_call();
        if (!state) [[unlikely]] {
            fatal("binding evaluated on dropped component");
        }
        return *state;
    });
}

} // namespace korva
