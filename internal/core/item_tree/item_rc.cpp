// Navigation across component boundaries. Each public operation is one of four walks
// (step_into_node, find_sibling_outside_repeater, find_sibling, find_child) instantiated with
// the step that picks the next node and the instance to pick from a repeater's range.
#include "core/item_tree/item_rc.h"

#include "core/base/fatal.h"

namespace korva {
namespace {

ItemTreeNodeArray nodes_of(const ItemTreeRc& component) {
    return ItemTreeNodeArray(component.vtable()->get_item_tree(component.borrow()).as_slice());
}

// The result starts out empty, and a component without a parent leaves it so. Callers therefore
// learn that there is no owner, or that it is gone, from the failing upgrade().
ItemWeak parent_node_of(const ItemTreeRc& component) {
    ItemWeak parent;
    component.vtable()->parent_node(component.borrow(), parent);
    return parent;
}

// The out handle stays empty when the repeater has no such instance, so upgrade() fails and the
// answer is none. The walks rely on this: they ask for an index one past either end and take none
// as the sign to leave the repeater.
std::optional<ItemRc> instance_root(const ItemTreeRc& component, std::uint32_t dynamic_index,
                                    std::uint32_t instance_index) {
    ItemTreeWeak instance;
    component.vtable()->get_subtree(component.borrow(), dynamic_index, instance_index, instance);
    std::optional<ItemTreeRc> strong = instance.upgrade();
    if (!strong) {
        return std::nullopt;
    }
    return ItemRc::new_root(std::move(*strong));
}

std::uint32_t first_instance(std::uint32_t start, std::uint32_t) {
    return start;
}
// Wraps for an empty range at 0, giving an index that has no instance.
std::uint32_t last_instance(std::uint32_t, std::uint32_t end) {
    // The end is exclusive: for the range 2 to 5 the last instance is 4.
    return end - 1;
}
// Stays at UINT32_MAX instead of wrapping to 0, which would name the first instance again and send
// a forward walk round in circles.
std::uint32_t next_instance(std::uint32_t index) {
    return index == UINT32_MAX ? index : index + 1;
}
// Index 0 wraps to UINT32_MAX, which names no instance, so find_sibling goes on to the nodes
// before the repeater.
std::uint32_t previous_instance(std::uint32_t index) {
    return index - 1;
}

std::optional<std::uint32_t> next_sibling_step(const ItemTreeNodeArray& nodes,
                                               std::uint32_t index) {
    return nodes.next_sibling(index);
}
std::optional<std::uint32_t> previous_sibling_step(const ItemTreeNodeArray& nodes,
                                                   std::uint32_t index) {
    return nodes.previous_sibling(index);
}
std::optional<std::uint32_t> first_child_access(const ItemTreeNodeArray& nodes,
                                                std::uint32_t index) {
    return nodes.first_child(index);
}
std::optional<std::uint32_t> last_child_access(const ItemTreeNodeArray& nodes,
                                               std::uint32_t index) {
    return nodes.last_child(index);
}
std::optional<std::uint32_t> parent_step(const ItemTreeNodeArray& nodes, std::uint32_t index) {
    return nodes.parent(index);
}

std::optional<ItemRc> root_next_sibling(const ItemRc& root) {
    return root.next_sibling();
}
std::optional<ItemRc> root_previous_sibling(const ItemRc& root) {
    return root.previous_sibling();
}
// The step_in of the forward chain: in pre-order an item comes before its descendants, so a
// subtree is entered at its root.
ItemRc stay(ItemRc item) {
    return item;
}
// The step_in of the backward chain: the last item of a subtree in pre-order is found by taking
// the last child until there is none. last_child enters repeaters, so the descent can end several
// components further down.
ItemRc last_descendant(ItemRc item) {
    while (std::optional<ItemRc> child = item.last_child()) {
        item = std::move(*child);
    }
    return item;
}

} // namespace

std::optional<ItemRc> step_into_node(const ItemTreeRc& component, std::uint32_t index,
                                     ItemRc::SubtreeChild subtree_child) {
    const ItemTreeNodeArray nodes = nodes_of(component);
    // Checked here because the node is then read by plain indexing.
    if (!nodes.contains(index)) [[unlikely]] {
        fatal("Invalid index passed to item tree");
    }
    const ItemTreeNode::DynamicTreeFields* dynamic = nodes.nodes()[index].as_dynamic_tree();
    if (dynamic == nullptr) {
        return ItemRc(component, index);
    }
    const IndexRange range =
        component.vtable()->get_subtree_range(component.borrow(), dynamic->index);
    // With an empty range 0 to 0, first_instance picks 0 and last_instance picks UINT32_MAX.
    // Neither exists, so an empty repeater gives none and the callers step over it.
    return instance_root(component, dynamic->index, subtree_child(range.start, range.end));
}

std::optional<ItemRc> find_sibling_outside_repeater(const ItemTreeRc& component,
                                                    std::uint32_t index,
                                                    ItemRc::LocalFocusStep sibling_step,
                                                    ItemRc::SubtreeChild subtree_child) {
    // Node 0 has no siblings in its own array; find_sibling handles a root through the component's
    // owner.
    KORVA_ASSERT(index != 0);
    const ItemTreeNodeArray nodes = nodes_of(component);
    // Moving index along before the attempt lets the search continue from an empty repeater. With
    // siblings 1 (item), 2 (empty repeater) and 3 (item), the forward search from 1 tries 2, gets
    // none and returns 3.
    while (std::optional<std::uint32_t> sibling = sibling_step(nodes, index)) {
        index = *sibling;
        if (std::optional<ItemRc> item = step_into_node(component, index, subtree_child)) {
            return item;
        }
    }
    return std::nullopt;
}

std::optional<ItemRc> find_sibling(const ItemRc& item, ItemRc::LocalFocusStep sibling_step,
                                   std::uint32_t (*subtree_step)(std::uint32_t),
                                   ItemRc::SubtreeChild subtree_child) {
    const ItemTreeRc& component = item.item_tree();
    if (item.index() != 0) {
        return find_sibling_outside_repeater(component, item.index(), sibling_step, subtree_child);
    }
    const std::uint32_t own_index = component.vtable()->subtree_index(component.borrow());
    std::optional<ItemRc> parent = parent_node_of(component).upgrade();
    if (!parent) {
        return std::nullopt;
    }
    // For an instance, the parent handle names the dynamic node that hosts it, not an item, so
    // only the node's kind tells an instance from a popup. Calling borrow() on such a handle would
    // be fatal.
    const ItemTreeNode& host = ItemTreeNodeArray(parent->nodes()).at(parent->index());
    const ItemTreeNode::DynamicTreeFields* dynamic = host.as_dynamic_tree();
    if (dynamic == nullptr) {
        // The root of a popup has no siblings.
        return std::nullopt;
    }
    // The neighbour is looked up by number without checking the range first. In a repeater holding
    // instances 0 to 2, the forward step from 2 asks for 3, gets none and falls through to the
    // search past the repeater.
    if (std::optional<ItemRc> neighbour =
            instance_root(parent->item_tree(), dynamic->index, subtree_step(own_index))) {
        return neighbour;
    }
    return find_sibling_outside_repeater(parent->item_tree(), parent->index(), sibling_step,
                                         subtree_child);
}

// child_access and child_step must belong together: the first child with the next sibling, the
// last child with the previous one. Otherwise an empty repeater at the starting end would finish
// the search while other children remain.
std::optional<ItemRc> find_child(const ItemRc& item, ItemRc::LocalFocusStep child_access,
                                 ItemRc::LocalFocusStep child_step,
                                 ItemRc::SubtreeChild subtree_child) {
    const ItemTreeNodeArray nodes = nodes_of(item.item_tree());
    std::optional<std::uint32_t> child = child_access(nodes, item.index());
    while (child) {
        if (std::optional<ItemRc> found = step_into_node(item.item_tree(), *child, subtree_child)) {
            return found;
        }
        child = child_step(nodes, *child);
    }
    return std::nullopt;
}

// Finds the next node in pre-order that lies outside the subtree of index. If node 0 has children
// 1 and 2, and 1 has child 3, then from 3 the walk climbs to 1 and returns its sibling 2; from 2
// it climbs to the root and returns none.
std::optional<std::uint32_t> step_out_of_node(const ItemTreeNodeArray& nodes, std::uint32_t index) {
    while (true) {
        if (std::optional<std::uint32_t> sibling = nodes.next_sibling(index)) {
            return sibling;
        }
        std::optional<std::uint32_t> parent = nodes.parent(index);
        if (!parent) {
            return std::nullopt;
        }
        index = *parent;
    }
}

std::optional<std::uint32_t> default_next_in_local_focus_chain(const ItemTreeNodeArray& nodes,
                                                               std::uint32_t index) {
    if (std::optional<std::uint32_t> child = nodes.first_child(index)) {
        return child;
    }
    return step_out_of_node(nodes, index);
}

// The exact reverse of the forward step. In a tree where 0 has children 1 and 2, and 1 has child
// 3, the node before 2 is 3, the deepest last descendant of sibling 1. The node before 1 is its
// parent 0, and before 0 there is none.
std::optional<std::uint32_t> default_previous_in_local_focus_chain(const ItemTreeNodeArray& nodes,
                                                                   std::uint32_t index) {
    std::optional<std::uint32_t> sibling = nodes.previous_sibling(index);
    if (!sibling) {
        return nodes.parent(index);
    }
    std::uint32_t deepest = *sibling;
    while (std::optional<std::uint32_t> child = nodes.last_child(deepest)) {
        deepest = *child;
    }
    return deepest;
}

std::optional<ItemRc> ItemRc::parent_item(ParentItemTraversalMode mode) const {
    if (std::optional<std::uint32_t> parent = ItemTreeNodeArray(nodes()).parent(index_)) {
        return ItemRc(item_tree_, *parent);
    }
    // Only a component's root gets this far, since every other node has a parent in its own array.
    std::optional<ItemRc> parent = parent_node_of(item_tree_).upgrade();
    if (!parent) {
        return std::nullopt;
    }
    const ItemTreeNode& host = ItemTreeNodeArray(parent->nodes()).at(parent->index());
    if (const ItemTreeNode::DynamicTreeFields* dynamic = host.as_dynamic_tree()) {
        // An instance's parent is the item holding the repeater, not the dynamic node.
        return ItemRc(parent->item_tree(), dynamic->parent_index);
    }
    // The host is an ordinary item here, so this component is a popup and the mode decides whether
    // its opener counts as a parent.
    switch (mode) {
    case ParentItemTraversalMode::FindAllParents:
        return parent;
    case ParentItemTraversalMode::StopAtPopups:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ItemRc> ItemRc::first_child() const {
    return find_child(*this, first_child_access, next_sibling_step, first_instance);
}
std::optional<ItemRc> ItemRc::last_child() const {
    return find_child(*this, last_child_access, previous_sibling_step, last_instance);
}
std::optional<ItemRc> ItemRc::next_sibling() const {
    return find_sibling(*this, next_sibling_step, next_instance, first_instance);
}
// Backward walks enter a repeater at its last instance and forward walks at its first, so both
// directions pass through the same sequence of siblings.
std::optional<ItemRc> ItemRc::previous_sibling() const {
    return find_sibling(*this, previous_sibling_step, previous_instance, last_instance);
}

namespace {

// step_into_node, then step_in when that entered an instance. The local chain has already
// placed an item node where it belongs; only an instance root still needs step_in, so that
// the backward chain lands on the last descendant of the instance and not on its root.
std::optional<ItemRc> enter_node(const ItemTreeRc& component, std::uint32_t index,
                                 ItemRc::SubtreeChild subtree_child, ItemRc::StepIn step_in) {
    std::optional<ItemRc> item = step_into_node(component, index, subtree_child);
    // An item node comes back in the component that was passed in, so a different component means
    // a repeater was entered.
    if (item && !(item->item_tree() == component)) {
        return step_in(std::move(*item));
    }
    return item;
}

} // namespace

ItemRc ItemRc::move_focus(LocalFocusStep focus_step, SubtreeStep subtree_step,
                          SubtreeChild subtree_child, StepIn step_in,
                          LocalFocusStep step_out) const {
    // The walk keeps its own strong handle, because it may climb into owners that this item does
    // not hold.
    ItemTreeRc component = item_tree_;
    std::uint32_t index = index_;
    while (true) {
        // Along the chain of the current component; an empty repeater is passed over.
        if (std::optional<std::uint32_t> next = focus_step(nodes_of(component), index)) {
            if (std::optional<ItemRc> candidate =
                    enter_node(component, *next, subtree_child, step_in)) {
                return std::move(*candidate);
            }
            // The node was an empty repeater; the chain goes on from its position.
            index = *next;
            continue;
        }
        // The local chain has ended: go to the neighbouring instance, or up and out of the
        // repeater, until the chain goes on in some ancestor.
        while (true) {
            ItemRc root = ItemRc::new_root(component);
            // The sibling step also looks past the repeater, so the neighbour may be an ordinary
            // item of the owner. It did not come from the local chain, hence step_in is applied in
            // either case.
            if (std::optional<ItemRc> neighbour = subtree_step(root)) {
                return step_in(std::move(*neighbour));
            }
            std::optional<ItemRc> parent = parent_node_of(component).upgrade();
            if (!parent ||
                !ItemTreeNodeArray(parent->nodes()).at(parent->index()).is_dynamic_tree()) {
                // The top of the tree wraps around; a popup keeps the focus inside.
                return step_in(std::move(root));
            }
            component = parent->item_tree();
            index = parent->index();
            // No sibling was left beside the repeater, so this step leaves it in the owner's
            // array: forward to a later node of an ancestor, backward to the item holding the
            // repeater. When there is none, the inner loop repeats one component higher.
            if (std::optional<std::uint32_t> out = step_out(nodes_of(component), index)) {
                if (std::optional<ItemRc> item =
                        enter_node(component, *out, subtree_child, step_in)) {
                    return std::move(*item);
                }
                // The way out led to an empty repeater, so the outer loop resumes the owner's
                // chain from that node.
                index = *out;
                break;
            }
        }
    }
}

ItemRc ItemRc::next_focus_item() const {
    return move_focus(default_next_in_local_focus_chain, root_next_sibling, first_instance, stay,
                      step_out_of_node);
}

// Leaving a repeater backward uses parent_step, because in pre-order a parent comes directly
// before its first child. From the root of the first instance, with nothing before the repeater,
// focus moves to the item holding it.
ItemRc ItemRc::previous_focus_item() const {
    return move_focus(default_previous_in_local_focus_chain, root_previous_sibling, last_instance,
                      last_descendant, parent_step);
}

} // namespace korva
