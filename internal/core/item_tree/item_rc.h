// ItemRc and ItemWeak: an item named by its component and its node index, with the navigation
// that crosses component boundaries. The root of a repeated instance stands in the place of the
// repeater's dynamic node, so siblings, children and the focus chain continue from one
// instance into the next, and past an empty repeater, as if the instances were children of the
// item that holds the repeater.
#pragma once

#include "core/base/vrc.h"
#include "core/geometry/lengths.h"
#include "core/item_tree/item_tree_node.h"
#include "core/item_tree/item_tree_vtable.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

class ItemWeak;

// Whether parent_item crosses from a popup into the item it was opened from.
enum class ParentItemTraversalMode : std::uint8_t { FindAllParents, StopAtPopups };

class ItemRc {
public:
    ItemRc(ItemTreeRc item_tree, std::uint32_t index)
        : item_tree_(std::move(item_tree))
        , index_(index) {}

    static ItemRc new_root(ItemTreeRc item_tree) { return ItemRc(std::move(item_tree), 0); }

    std::uint32_t index() const { return index_; }
    const ItemTreeRc& item_tree() const { return item_tree_; }
    std::span<const ItemTreeNode> nodes() const {
        return item_tree_.vtable()->get_item_tree(item_tree_.borrow()).as_slice();
    }

    // The item; valid while this handle keeps the component alive.
    ItemRef borrow() const {
        return item_tree_.vtable()->get_item_ref(item_tree_.borrow(), index_);
    }

    ItemWeak downgrade() const;

    // The item's rectangle relative to its parent item.
    LogicalRect geometry() const {
        return item_tree_.vtable()->item_geometry(item_tree_.borrow(), index_);
    }

    // A handle to the item as a T, keeping the component alive, when the item is a T.
    template <typename T>
    std::optional<VRcMapped<ItemTreeVTable, T>> downcast() const {
        T* item = const_cast<T*>(borrow().template downcast_pin<T>());
        if (item == nullptr) {
            return std::nullopt;
        }
        return item_tree_.map([item](ItemTreeRef) -> T& { return *item; });
    }

    // The item that contains this one: the parent node in the same component, or for the root
    // of an instance the item holding the repeater, or for the root of a popup the item it was
    // opened from (unless the mode stops there). None at the top of the tree.
    std::optional<ItemRc> parent_item(ParentItemTraversalMode mode) const;

    std::optional<ItemRc> first_child() const;
    std::optional<ItemRc> last_child() const;
    std::optional<ItemRc> next_sibling() const;
    std::optional<ItemRc> previous_sibling() const;

    // The focus chain: depth-first pre-order over the whole tree, wrapping around at its ends
    // and staying inside a popup.
    ItemRc next_focus_item() const;
    ItemRc previous_focus_item() const;

    // The steps the focus chain is made of (see next_focus_item and previous_focus_item).
    using LocalFocusStep = std::optional<std::uint32_t> (*)(const ItemTreeNodeArray& nodes,
                                                            std::uint32_t index);
    using SubtreeStep = std::optional<ItemRc> (*)(const ItemRc& root);
    using SubtreeChild = std::uint32_t (*)(std::uint32_t start, std::uint32_t end);
    using StepIn = ItemRc (*)(ItemRc item);
    ItemRc move_focus(LocalFocusStep focus_step, SubtreeStep subtree_step,
                      SubtreeChild subtree_child, StepIn step_in, LocalFocusStep step_out) const;

    // Same component and same node.
    bool operator==(const ItemRc& other) const {
        return item_tree_ == other.item_tree_ && index_ == other.index_;
    }

private:
    ItemTreeRc item_tree_;
    std::uint32_t index_;
};

class ItemWeak {
public:
    // Holds no component.
    ItemWeak() = default;
    ItemWeak(ItemTreeWeak item_tree, std::uint32_t index)
        : item_tree_(std::move(item_tree))
        , index_(index) {}

    // None when the component is gone or there never was one.
    std::optional<ItemRc> upgrade() const {
        std::optional<ItemTreeRc> strong = item_tree_.upgrade();
        if (!strong) {
            return std::nullopt;
        }
        return ItemRc(std::move(*strong), index_);
    }

    const ItemTreeWeak& item_tree() const { return item_tree_; }
    std::uint32_t index() const { return index_; }

    bool operator==(const ItemWeak& other) const {
        return item_tree_ == other.item_tree_ && index_ == other.index_;
    }

private:
    ItemTreeWeak item_tree_;
    std::uint32_t index_ = 0;
};

inline ItemWeak ItemRc::downgrade() const {
    return ItemWeak(item_tree_.downgrade(), index_);
}

// The navigation steps, shared by the operations of ItemRc.

// The item at node index, or for a dynamic node the instance subtree_child(start, end) picks
// from its range (none when that instance does not exist).
std::optional<ItemRc> step_into_node(const ItemTreeRc& component, std::uint32_t index,
                                     ItemRc::SubtreeChild subtree_child);
// The first sibling of index (not the root) in the sibling_step direction that is an item or a
// non-empty repeater.
std::optional<ItemRc> find_sibling_outside_repeater(const ItemTreeRc& component,
                                                    std::uint32_t index,
                                                    ItemRc::LocalFocusStep sibling_step,
                                                    ItemRc::SubtreeChild subtree_child);
// Siblings of an item; the root of an instance goes on to the neighbouring instance
// (subtree_step of its own index), then past the repeater.
std::optional<ItemRc> find_sibling(const ItemRc& item, ItemRc::LocalFocusStep sibling_step,
                                   std::uint32_t (*subtree_step)(std::uint32_t),
                                   ItemRc::SubtreeChild subtree_child);
std::optional<ItemRc> find_child(const ItemRc& item, ItemRc::LocalFocusStep child_access,
                                 ItemRc::LocalFocusStep child_step,
                                 ItemRc::SubtreeChild subtree_child);

// The local focus chain within one node array.
std::optional<std::uint32_t> step_out_of_node(const ItemTreeNodeArray& nodes, std::uint32_t index);
std::optional<std::uint32_t> default_next_in_local_focus_chain(const ItemTreeNodeArray& nodes,
                                                               std::uint32_t index);
std::optional<std::uint32_t> default_previous_in_local_focus_chain(const ItemTreeNodeArray& nodes,
                                                                   std::uint32_t index);

} // namespace korva
