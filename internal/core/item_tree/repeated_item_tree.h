// What a component type must offer to be instantiated by a Repeater or a Conditional, and the
// state of one repeater slot.
//
// A repeated component C has a row type `C::Data` (its default value is the empty row),
// `update(index, data)`, which stores the model row and its value in the instance's own
// properties, and `init()`, its one-time initialisation after construction and the first
// update (change trackers, timers). A conditional component needs only `init()`, and both may
// leave it out when there is nothing to do.
//
// Most repeated components keep the row in the usual two properties: they hold a
// `RepeatedRow<Data> repeated` member instead of writing Data, update and subtree_index.
//
// Instances come from a factory supplied by the owning component: a function object with no
// arguments that returns the new counted instance, or a Result holding it.
#pragma once

#include "core/base/result.h"
#include "core/base/vrc.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/properties/property.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace korva {

// The model row of a repeated instance (`index`) and the row's value (`model_data`), which the
// instance's bindings read.
template <typename Data>
struct RepeatedRow {
    using RowData = Data;

    Property<std::int32_t> index;
    Property<Data> model_data;

    void update(std::uint32_t row, const Data& data) {
        index.set(static_cast<std::int32_t>(row));
        model_data.set(data);
    }
    // A tracked read of the row.
    std::uint32_t subtree_index() const { return static_cast<std::uint32_t>(index.get()); }
};

namespace detail {

template <typename C>
struct RepeatedData {
    using type = typename C::Data;
};
template <typename C>
requires requires {
    typename decltype(C::repeated)::RowData;
}
struct RepeatedData<C> {
    using type = typename decltype(C::repeated)::RowData;
};

// The row goes to C's own update, or else to its RepeatedRow.
template <typename C, typename Data>
void update_instance(C& instance, std::uint32_t index, const Data& data) {
    if constexpr (requires { instance.update(index, data); }) {
        instance.update(index, data);
    } else {
        instance.repeated.update(index, data);
    }
}

} // namespace detail

// The row type of the repeated component C.
template <typename C>
using RepeatedDataOf = typename detail::RepeatedData<C>::type;

template <typename C>
concept RepeatedItemTree = std::default_initializable<RepeatedDataOf<C>> &&
    std::copyable<RepeatedDataOf<C>> &&
    requires(C& instance, std::uint32_t index, const RepeatedDataOf<C>& data) {
    detail::update_instance(instance, index, data);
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
