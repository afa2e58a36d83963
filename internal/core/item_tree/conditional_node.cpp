#include "core/item_tree/conditional_node.h"

#include "core/item_tree/item_tree.h"

#include <utility>

namespace korva {

bool ConditionalNode::ensure_updated(MakeInstance make, InitInstance init, void* factory) {
    bool changed = false;
    if (model.get()) {
        if (!has_instance()) {
            ItemTreeRc created = make(factory);
            *instance.borrow_mut() = created;
            if (init != nullptr) {
                init(created);
            }
            instances_changed.mark_dirty();
            changed = true;
        }
    } else {
        std::optional<ItemTreeRc> dropped = std::exchange(*instance.borrow_mut(), {});
        if (dropped) {
            // Destroyed here, after the borrow has ended.
            dropped = std::nullopt;
            instances_changed.mark_dirty();
            changed = true;
        }
    }
    if (std::optional<ItemTreeRc> current = erased_instance_at(0)) {
        changed |= ensure_item_tree_instantiated(*current);
    }
    return changed;
}

} // namespace korva
