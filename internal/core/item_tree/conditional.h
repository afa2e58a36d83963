// Conditional<C>: the dynamic node that holds zero or one instance of C, depending on a
// boolean property. The instance is created when the condition is true at the owning
// component's ensure_instantiated, and destroyed when it is false there; a condition that goes
// true again gets a new instance, so a page keeps no state across visits.
#pragma once

#include "core/base/vrc.h"
#include "core/item_tree/conditional_node.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/repeated_item_tree.h"

#include <cstdint>
#include <optional>
#include <type_traits>

namespace korva {

template <typename C>
class Conditional : public ConditionalNode {
public:
    using Instance = C;
    using InstanceRc = VRc<ItemTreeVTable, C>;

    // Creates or drops the instance to follow the condition; true when anything changed,
    // the instance's own dynamic nodes included.
    template <typename Factory>
    bool ensure_updated(Factory&& factory) {
        using Made = std::remove_reference_t<Factory>;
        return ConditionalNode::ensure_updated(
            [](void* made) -> ItemTreeRc {
                return ItemTreeRc(detail::make_instance<C>(*static_cast<Made*>(made)));
            },
            init_entry(), const_cast<void*>(static_cast<const void*>(&factory)));
    }

    std::optional<InstanceRc> instance_at(std::uint32_t index) const {
        const std::optional<ItemTreeRc> current = erased_instance_at(index);
        if (!current) {
            return std::nullopt;
        }
        // Only this conditional's factory fills the slot, always with a C.
        return current->template downcast<C>();
    }

private:
    static constexpr auto init_entry() {
        if constexpr (requires(C & made) { made.init(); }) {
            return +[](const ItemTreeRc& made) {
                detail::init_instance(*static_cast<C*>(const_cast<void*>(made.borrow().as_ptr())));
            };
        } else {
            return static_cast<void (*)(const ItemTreeRc&)>(nullptr);
        }
    }
};

} // namespace korva
