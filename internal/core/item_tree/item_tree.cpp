/*
 * Walks one level of a component's node array for its visit_children_item, and attaches a
 * component to its window or detaches it again. visit_item_tree chooses the nodes and their order,
 * and visit_child_at_index shows each item to the visitor or passes a dynamic node on to the
 * component's DynamicVisitor. Nothing here descends into an item's children: a visitor does that
 * by starting another visit with the item's index, as visit_internal does.
 */
#include "core/item_tree/item_tree.h"

#include "core/base/fatal.h"
#include "core/platform/renderer.h"
#include "core/platform/window_adapter.h"

namespace korva {

VisitChildrenResult visit_item_tree(const ItemTreeRc& component,
                                    std::span<const ItemTreeNode> nodes, std::intptr_t index,
                                    TraversalOrder order, ItemVisitorRefMut visitor,
                                    DynamicVisitor visit_dynamic) {
    if (index == -1) {
        return visit_child_at_index(component, nodes, 0, order, visitor, visit_dynamic);
    }
    // -1 has been dealt with, so any other negative index is an error, and testing the sign first
    // keeps the cast from turning it into a large positive number.
    if (index < 0 || static_cast<std::uintmax_t>(index) >= nodes.size()) [[unlikely]] {
        fatal_index_out_of_bounds(nodes.size(), static_cast<std::size_t>(index));
    }
    const ItemTreeNode::ItemFields* item = nodes[static_cast<std::size_t>(index)].as_item();
    if (item == nullptr) [[unlikely]] {
        fatal("should not be called with dynamic items");
    }
    // k counts upwards in both orders and only the mapping to a node differs. With children_index
    // 4 and three children, forward visits 4, 5, 6 and the other order 6, 5, 4. An item without
    // children gives CONTINUE.
    for (std::uint32_t k = 0; k < item->children_count; ++k) {
        const std::uint32_t child = order == TraversalOrder::Forward
                                        ? item->children_index + k
                                        : item->children_index + item->children_count - 1 - k;
        const VisitChildrenResult result =
            visit_child_at_index(component, nodes, child, order, visitor, visit_dynamic);
        if (result.has_aborted()) {
            return result;
        }
    }
    return VisitChildrenResult::CONTINUE;
}

VisitChildrenResult visit_child_at_index(const ItemTreeRc& component,
                                         std::span<const ItemTreeNode> nodes, std::uint32_t index,
                                         TraversalOrder order, ItemVisitorRefMut visitor,
                                         DynamicVisitor visit_dynamic) {
    const ItemTreeNode& node = ItemTreeNodeArray(nodes).at(index);
    if (node.is_item()) {
        // The visitor may drop every other handle to the component.
        const ItemTreeRc keep_alive = component;
        const ItemRef item = keep_alive.vtable()->get_item_ref(keep_alive.borrow(), index);
        return visitor.vtable()->visit_item(visitor, keep_alive, index, item);
    }
    // The dynamic node's own number selects the repeater or conditional; its position in the node
    // array is a different value, used only for the abort below.
    const VisitChildrenResult result =
        visit_dynamic.visit(visit_dynamic.context, order, visitor, node.dynamic_tree.index);
    if (!result.has_aborted()) {
        return result;
    }
    // The instance's position within the repeater comes back as the item index.
    return VisitChildrenResult::abort(index, result.aborted_index());
}

bool ensure_item_tree_instantiated(const ItemTreeRc& component) {
    return component.vtable()->ensure_instantiated(component.borrow());
}

WindowAdapter* window_adapter_of(const ItemTreeRc& component) {
    WindowAdapter* adapter = nullptr;
    // Passing false asks for an existing adapter without having one created; the pointer stays
    // null when nobody supplies one.
    component.vtable()->window_adapter(component.borrow(), false, adapter);
    return adapter;
}

void register_item_tree(const ItemTreeRc& component, WindowAdapter* window_adapter) {
    const std::span<const ItemTreeNode> nodes =
        component.vtable()->get_item_tree(component.borrow()).as_slice();
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        // Dynamic nodes have no item, and get_item_ref is fatal for them.
        if (!nodes[i].is_item()) {
            continue;
        }
        const ItemRef item = component.vtable()->get_item_ref(component.borrow(), i);
        item.vtable()->init(item, ItemRc(component, i));
    }
    if (window_adapter == nullptr) {
        return;
    }
    if (std::optional<WindowAdapterInternalRef> internal = window_adapter->internal()) {
        internal->vtable()->register_item_tree(*internal, component);
    }
}

// Takes a plain reference because drop_in_place calls it when no strong handle can be had any
// more. The component's members must still be intact, since every item is reached as base plus its
// offset; drop_in_place destroys the object only afterwards.
void unregister_item_tree(ItemTreeRef component, const void* base,
                          std::span<const VOffset<ItemVTable>> item_array,
                          WindowAdapter& window_adapter) {
    for (const VOffset<ItemVTable>& entry : item_array) {
        const ItemRef item = entry.apply(base);
        item.vtable()->deinit(item, window_adapter);
    }
    const RendererRef renderer = window_adapter.renderer();
    // The renderer gets the items' addresses through base and item_array, so this too has to
    // happen before the component's memory goes away.
    if (renderer.vtable()->free_graphics_resources(renderer, component, base, item_array).is_err())
        [[unlikely]] {
        fatal("Fatal error encountered when freeing graphics resources while destroying Korva "
              "component");
    }
    if (std::optional<WindowAdapterInternalRef> internal = window_adapter.internal()) {
        internal->vtable()->unregister_item_tree(*internal, component);
    }
    close_unreachable_popups(window_adapter);
}

} // namespace korva
