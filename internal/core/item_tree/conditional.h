// Conditional<C>: the dynamic node that holds zero or one instance of C, depending on a
// boolean property. The instance is created when the condition is true at the owning
// component's ensure_instantiated, and destroyed when it is false there; a condition that goes
// true again gets a new instance, so a page keeps no state across visits.
#pragma once

#include "core/base/checked_cell.h"
#include "core/base/vrc.h"
#include "core/item_tree/item_tree.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/item_visitor.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/properties/property.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

template <typename C>
class Conditional {
public:
    using Instance = C;
    using InstanceRc = VRc<ItemTreeVTable, C>;

    Conditional() = default;
    Conditional(const Conditional&) = delete;
    Conditional& operator=(const Conditional&) = delete;

    // Creates or drops the instance to follow the condition; true when anything changed,
    // the instance's own dynamic nodes included.
    template <typename Factory>
    bool ensure_updated(Factory&& factory) {
        bool changed = false;
        if (model.get()) {
            if (!has_instance()) {
                InstanceRc created = detail::make_instance<C>(factory);
                *instance.borrow_mut() = created;
                detail::init_instance(*created);
                instances_changed.mark_dirty();
                changed = true;
            }
        } else {
            std::optional<InstanceRc> dropped = std::exchange(*instance.borrow_mut(), {});
            if (dropped) {
                // Destroyed here, after the borrow has ended.
                dropped = std::nullopt;
                instances_changed.mark_dirty();
                changed = true;
            }
        }
        if (std::optional<InstanceRc> current = instance_at(0)) {
            changed |= ensure_item_tree_instantiated(*current);
        }
        return changed;
    }

    // Visits the instance's root; an abort inside it is an abort at item index 0.
    VisitChildrenResult visit(TraversalOrder order, ItemVisitorRefMut visitor) {
        (void)model.get();
        const std::optional<InstanceRc> current = instance_at(0);
        if (!current) {
            return VisitChildrenResult::CONTINUE;
        }
        const VisitChildrenResult result =
            current->vtable()->visit_children_item(current->borrow(), -1, order, visitor);
        return result.has_aborted() ? VisitChildrenResult::abort(0, 0)
                                    : VisitChildrenResult::CONTINUE;
    }

    std::optional<InstanceRc> instance_at(std::uint32_t index) const {
        if (index != 0) {
            return std::nullopt;
        }
        return *instance.borrow();
    }

    // (0, 1) with an instance, (0, 0) without; a tracked read of instances_changed.
    IndexRange range() const {
        instances_changed.get();
        return IndexRange{0, has_instance() ? 1u : 0u};
    }

    // The fields are public so that components holding one stay standard layout; only the
    // conditional itself touches `instance`.

    // The condition; generated code gives it a binding.
    Property<bool> model = Property<bool>::new_named(false, "Conditional::model");
    CheckedCell<std::optional<InstanceRc>> instance;
    // Marked dirty whenever the instance is created or dropped.
    Property<void> instances_changed;

private:
    bool has_instance() const { return instance.borrow()->has_value(); }
};

} // namespace korva
