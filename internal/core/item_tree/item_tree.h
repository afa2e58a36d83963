// Walking and registering item trees: the common implementation of visit_children_item that
// every component uses, depth-first visiting with a state handed from parent to children, and
// the steps that run when a component is created and destroyed.
//
// Registration reaches the window through the component's window adapter: its renderer frees
// what it kept for a destroyed component, its internal interface (if it has one) hears of
// components coming and going, and its window closes the popups opened from a destroyed
// component. Without a window adapter only the items' own init runs.
#pragma once

#include "core/base/vref.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_node.h"
#include "core/item_tree/item_tree_vtable.h"
#include "core/item_tree/item_visitor.h"
#include "core/item_tree/item_vtable.h"

#include <cstdint>
#include <span>

namespace korva {

// The component's visitor of its dynamic nodes: forwards to the visit of repeater or
// conditional number dynamic_index.
struct DynamicVisitor {
    VisitChildrenResult (*visit)(void* context, TraversalOrder order, ItemVisitorRefMut visitor,
                                 std::uint32_t dynamic_index);
    void* context;
};

// Index -1: node 0 alone. Otherwise the children of the Item node index, in order; the first
// result that is not CONTINUE ends the walk.
VisitChildrenResult visit_item_tree(const ItemTreeRc& component,
                                    std::span<const ItemTreeNode> nodes, std::intptr_t index,
                                    TraversalOrder order, ItemVisitorRefMut visitor,
                                    DynamicVisitor visit_dynamic);

// One node: an item is shown to the visitor; a dynamic node visits its instances, and an abort
// inside instance k becomes abort(index, k).
VisitChildrenResult visit_child_at_index(const ItemTreeRc& component,
                                         std::span<const ItemTreeNode> nodes, std::uint32_t index,
                                         TraversalOrder order, ItemVisitorRefMut visitor,
                                         DynamicVisitor visit_dynamic);

// What the function of visit_internal answers for an item.
template <typename State>
struct ItemVisitorResult {
    enum class Kind : std::uint8_t { Continue, SkipChildren, Abort };

    // Visit the item's children, handing them this state.
    static ItemVisitorResult continue_with(State child_state) {
        return ItemVisitorResult{Kind::Continue, std::move(child_state)};
    }
    static ItemVisitorResult skip_children() { return ItemVisitorResult{Kind::SkipChildren, {}}; }
    static ItemVisitorResult abort() { return ItemVisitorResult{Kind::Abort, {}}; }

    Kind kind;
    State state;
};

// Depth-first visiting from node index (-1 for the root): f(component, item, node index, state)
// for each item, descending where f continues. An abort at an item gives abort(its index, 0).
template <typename State, typename F>
VisitChildrenResult visit_internal(const ItemTreeRc& component, TraversalOrder order, F& f,
                                   std::intptr_t index, const State& state) {
    auto visit = [&](const ItemTreeRc& item_tree, std::uint32_t item_index, ItemRef item) {
        ItemVisitorResult<State> result = f(item_tree, item, item_index, state);
        switch (result.kind) {
        case ItemVisitorResult<State>::Kind::Continue:
            return visit_internal(item_tree, order, f, item_index, result.state);
        case ItemVisitorResult<State>::Kind::SkipChildren:
            return VisitChildrenResult::CONTINUE;
        case ItemVisitorResult<State>::Kind::Abort:
            return VisitChildrenResult::abort(item_index, 0);
        }
        return VisitChildrenResult::CONTINUE;
    };
    FnItemVisitor<decltype(visit)> visitor(visit);
    return component.vtable()->visit_children_item(component.borrow(), index, order,
                                                   visitor.as_ref());
}

// Brings the component's repeaters and conditionals up to date; true when anything changed.
bool ensure_item_tree_instantiated(const ItemTreeRc& component);

// The window adapter the component belongs to, if it already has one.
WindowAdapter* window_adapter_of(const ItemTreeRc& component);

// Runs once after a component is created: init on every item, in node order, then tells the
// window adapter (if there is one).
void register_item_tree(const ItemTreeRc& component, WindowAdapter* window_adapter);

// Runs while a component is destroyed (base is its address, item_array its items): deinit on
// every item, then the renderer frees the component's resources, the adapter is told, and the
// popups opened from the component are closed.
void unregister_item_tree(ItemTreeRef component, const void* base,
                          std::span<const VOffset<ItemVTable>> item_array,
                          WindowAdapter& window_adapter);

} // namespace korva
