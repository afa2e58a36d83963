// What a component type must offer to be instantiated by a Repeater or a Conditional, and the
// state of one repeater slot.
//
// A repeated component C has a row type `C::Data` (its default value is the empty row),
// `update(index, data)`, which stores the model row and its value in the instance's own
// properties, and `init()`, its one-time initialisation after construction and the first
// update (change trackers, timers). A conditional component needs only `init()`, and both may
// leave it out when there is nothing to do.
//
// Instances come from a factory supplied by the owning component: a function object with no
// arguments that returns the new counted instance, or a Result holding it.
#pragma once

#include "core/item_tree_vtable.h"
#include "core/result.h"
#include "core/vrc.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace korva {

template <typename C>
concept RepeatedItemTree = std::default_initializable<typename C::Data> &&
    std::copyable<typename C::Data> &&
    requires(C& instance, std::uint32_t index, const typename C::Data& data) {
    instance.update(index, data);
};

enum class RepeatedInstanceState : std::uint8_t {
    // The instance shows the current data of its row.
    Clean = 0,
    // The slot needs an update (and an instance, if it has none) at the next ensure_updated.
    Dirty = 1,
};

namespace detail {

template <typename T>
struct IsResult : std::false_type {};
template <typename T, typename E>
struct IsResult<Result<T, E>> : std::true_type {};

// The instance the factory made; a factory error is fatal.
template <typename C, typename Factory>
VRc<ItemTreeVTable, C> make_instance(Factory& factory) {
    auto made = factory();
    if constexpr (IsResult<decltype(made)>::value) {
        return std::move(made).unwrap();
    } else {
        return made;
    }
}

template <typename C>
void init_instance(C& instance) {
    if constexpr (requires { instance.init(); }) {
        instance.init();
    }
}

} // namespace detail
} // namespace korva
