// ConditionalNode: everything a Conditional does that does not depend on the class of its
// instance, compiled once for every conditional of every component. The instance is held
// through its erased handle; Conditional<C> adds the typed view and the class's factory.
#pragma once

#include "core/base/checked_cell.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/item_visitor.h"
#include "core/properties/property.h"

#include <cstdint>
#include <optional>

namespace korva {

class ConditionalNode {
public:
    // Makes the instance (fatal when it cannot) with the factory; runs its one-time init once
    // it is held.
    using MakeInstance = ItemTreeRc (*)(void* factory);
    using InitInstance = void (*)(const ItemTreeRc& instance);

    ConditionalNode() = default;
    ConditionalNode(const ConditionalNode&) = delete;
    ConditionalNode& operator=(const ConditionalNode&) = delete;

    // Creates or drops the instance to follow the condition; true when anything changed,
    // the instance's own dynamic nodes included.
    bool ensure_updated(MakeInstance make, InitInstance init, void* factory);

    // Visits the instance's root; an abort inside it is an abort at item index 0. Inline: the
    // walks of every frame pass here.
    VisitChildrenResult visit(TraversalOrder order, ItemVisitorRefMut visitor) {
        (void)model.get();
        const std::optional<ItemTreeRc> current = erased_instance_at(0);
        if (!current) {
            return VisitChildrenResult::CONTINUE;
        }
        const VisitChildrenResult result =
            current->vtable()->visit_children_item(current->borrow(), -1, order, visitor);
        return result.has_aborted() ? VisitChildrenResult::abort(0, 0)
                                    : VisitChildrenResult::CONTINUE;
    }

    // (0, 1) with an instance, (0, 0) without; a tracked read of instances_changed.
    IndexRange range() const {
        instances_changed.get();
        return IndexRange{0, has_instance() ? 1u : 0u};
    }

    std::optional<ItemTreeRc> erased_instance_at(std::uint32_t index) const {
        if (index != 0) {
            return std::nullopt;
        }
        return *instance.borrow();
    }

    // The fields are public so that components holding one stay standard layout; only the
    // conditional itself touches `instance`.

    // The condition; generated code gives it a binding.
    Property<bool> model = Property<bool>::new_named(false, "Conditional::model");
    CheckedCell<std::optional<ItemTreeRc>> instance;
    // Marked dirty whenever the instance is created or dropped.
    Property<void> instances_changed;

private:
    bool has_instance() const { return instance.borrow()->has_value(); }
};

} // namespace korva
