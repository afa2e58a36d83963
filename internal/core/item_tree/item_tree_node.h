// The static description of a component's item tree: one ItemTreeNode per item or dynamic
// place (repeater, conditional), and ItemTreeNodeArray, which answers the sibling and parent
// questions that navigation asks of such an array.
//
// A node is a tag byte followed by the fields of its kind, each u32 at natural alignment:
//   Item (0):        is_accessible (one byte), children_count, children_index, parent_index,
//                    item_array_index
//   DynamicTree (1): index (of the repeater or conditional within the component),
//                    parent_index
// Node 0 is the root and its own parent. The children of a node are the contiguous range
// [children_index, children_index + children_count), after the node itself. A dynamic node
// has no children in the array: the root of each of its instances stands in its place.
//
// `check_item_tree` validates an array at compile time, so that a hand-written component
// with a miscounted child block does not build.
#pragma once

#include "core/base/fatal.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korva {

struct ItemTreeNode {
    enum class Tag : std::uint8_t { Item = 0, DynamicTree = 1 };

    struct ItemFields {
        std::uint32_t children_count;
        std::uint32_t children_index;
        std::uint32_t parent_index;
        std::uint32_t item_array_index;
    };
    struct DynamicTreeFields {
        std::uint32_t index;
        std::uint32_t parent_index;
    };

    Tag tag;
    // Meaningful for Item nodes only; a DynamicTree node keeps it false.
    bool is_accessible;
    union {
        ItemFields item;
        DynamicTreeFields dynamic_tree;
    };

    static constexpr ItemTreeNode make_item(bool is_accessible, std::uint32_t children_count,
                                            std::uint32_t children_index,
                                            std::uint32_t parent_index,
                                            std::uint32_t item_array_index) {
        ItemTreeNode node{Tag::Item, is_accessible, {}};
        node.item = {children_count, children_index, parent_index, item_array_index};
        return node;
    }

    // An item that accessibility does not see, as every item of the panel is.
    static constexpr ItemTreeNode item_node(std::uint32_t children_count,
                                            std::uint32_t children_index,
                                            std::uint32_t parent_index,
                                            std::uint32_t item_array_index) {
        return make_item(false, children_count, children_index, parent_index, item_array_index);
    }

    static constexpr ItemTreeNode dynamic_node(std::uint32_t index, std::uint32_t parent_index) {
        ItemTreeNode node{Tag::DynamicTree, false, {}};
        node.dynamic_tree = {index, parent_index};
        return node;
    }

    constexpr bool is_item() const { return tag == Tag::Item; }
    constexpr bool is_dynamic_tree() const { return tag == Tag::DynamicTree; }

    // The item fields, or nullptr for a dynamic node.
    constexpr const ItemFields* as_item() const { return is_item() ? &item : nullptr; }
    constexpr const DynamicTreeFields* as_dynamic_tree() const {
        return is_dynamic_tree() ? &dynamic_tree : nullptr;
    }

    // Both kinds carry it, at different offsets.
    constexpr std::uint32_t parent_index() const {
        return is_item() ? item.parent_index : dynamic_tree.parent_index;
    }
};

static_assert(offsetof(ItemTreeNode, tag) == 0);
static_assert(offsetof(ItemTreeNode, is_accessible) == 1);
static_assert(offsetof(ItemTreeNode, item) == 4);
static_assert(offsetof(ItemTreeNode, dynamic_tree) == 4);
static_assert(offsetof(ItemTreeNode::ItemFields, children_count) == 0);
static_assert(offsetof(ItemTreeNode::ItemFields, children_index) == 4);
static_assert(offsetof(ItemTreeNode::ItemFields, parent_index) == 8);
static_assert(offsetof(ItemTreeNode::ItemFields, item_array_index) == 12);
static_assert(offsetof(ItemTreeNode::DynamicTreeFields, index) == 0);
static_assert(offsetof(ItemTreeNode::DynamicTreeFields, parent_index) == 4);
static_assert(sizeof(ItemTreeNode) == 20 && alignof(ItemTreeNode) == 4);

// The index checks of node arrays report like any other out-of-range index.
[[noreturn]] void fatal_index_out_of_bounds(std::size_t length, std::size_t index);

class ItemTreeNodeArray {
public:
    constexpr explicit ItemTreeNodeArray(std::span<const ItemTreeNode> nodes)
        : nodes_(nodes) {}

    constexpr std::uint32_t size() const { return static_cast<std::uint32_t>(nodes_.size()); }
    constexpr std::span<const ItemTreeNode> nodes() const { return nodes_; }
    constexpr bool contains(std::uint32_t index) const { return index < nodes_.size(); }

    // Node index, or the fatal out-of-bounds report.
    const ItemTreeNode& at(std::uint32_t index) const {
        if (!contains(index)) [[unlikely]] {
            fatal_index_out_of_bounds(nodes_.size(), index);
        }
        return nodes_[index];
    }

    // None for the root and for an index outside the array.
    std::optional<std::uint32_t> parent(std::uint32_t index) const {
        if (index == 0 || !contains(index)) {
            return std::nullopt;
        }
        return nodes_[index].parent_index();
    }

    std::optional<std::uint32_t> next_sibling(std::uint32_t index) const {
        if (index == 0 || !contains(index)) {
            return std::nullopt;
        }
        const ItemTreeNode::ItemFields& parent = parent_item_of(index);
        if (index + 1 < parent.children_index + parent.children_count) {
            return index + 1;
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> previous_sibling(std::uint32_t index) const {
        if (index == 0 || !contains(index)) {
            return std::nullopt;
        }
        if (parent_item_of(index).children_index < index) {
            return index - 1;
        }
        return std::nullopt;
    }

    // The first and last child of an item with children; none for a leaf or a dynamic node.
    std::optional<std::uint32_t> first_child(std::uint32_t index) const {
        const ItemTreeNode::ItemFields* item = at(index).as_item();
        if (item == nullptr || item->children_count == 0) {
            return std::nullopt;
        }
        return item->children_index;
    }
    std::optional<std::uint32_t> last_child(std::uint32_t index) const {
        const ItemTreeNode::ItemFields* item = at(index).as_item();
        if (item == nullptr || item->children_count == 0) {
            return std::nullopt;
        }
        return item->children_index + item->children_count - 1;
    }

private:
    const ItemTreeNode::ItemFields& parent_item_of(std::uint32_t index) const {
        const ItemTreeNode::ItemFields* parent = at(nodes_[index].parent_index()).as_item();
        if (parent == nullptr) [[unlikely]] {
            fatal("Parent in same item tree is a repeater.");
        }
        return *parent;
    }

    std::span<const ItemTreeNode> nodes_;
};

// What is wrong with a node array, if anything.
enum class ItemTreeCheck : std::uint8_t {
    Ok,
    Empty,
    RootIsNotAnItem,
    RootIsNotItsOwnParent,
    // A child block that starts at or before its parent, or runs past the end of the array.
    ChildrenOutOfRange,
    // A node whose parent_index does not name the node whose child block holds it.
    WrongParent,
    // A node that no child block holds, or that two blocks hold.
    NotInExactlyOneBlock,
    ItemIndexOutOfRange,
    ItemIndexUsedTwice,
    // The dynamic indices are not 0, 1, ... n - 1, each used once.
    DynamicIndexNotDense,
};

// Checks the invariants that navigation relies on. item_count is the length of the item
// array; every item must appear in it exactly once. Compile time only: its scratch arrays
// would not fit a task's stack.
consteval ItemTreeCheck check_item_tree(std::span<const ItemTreeNode> nodes,
                                        std::size_t item_count) {
    constexpr std::size_t max_nodes = 4096;
    if (nodes.empty()) {
        return ItemTreeCheck::Empty;
    }
    if (!nodes[0].is_item()) {
        return ItemTreeCheck::RootIsNotAnItem;
    }
    if (nodes[0].parent_index() != 0) {
        return ItemTreeCheck::RootIsNotItsOwnParent;
    }
    if (nodes.size() > max_nodes || item_count > max_nodes) {
        return ItemTreeCheck::ChildrenOutOfRange;
    }
    std::uint32_t holders[max_nodes] = {};
    bool item_used[max_nodes] = {};
    bool dynamic_used[max_nodes] = {};
    std::size_t items = 0;
    std::size_t dynamics = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].is_item()) {
            const ItemTreeNode::ItemFields& item = nodes[i].item;
            if (item.item_array_index >= item_count) {
                return ItemTreeCheck::ItemIndexOutOfRange;
            }
            if (item_used[item.item_array_index]) {
                return ItemTreeCheck::ItemIndexUsedTwice;
            }
            item_used[item.item_array_index] = true;
            ++items;
            if (item.children_count == 0) {
                continue;
            }
            const std::size_t end = std::size_t{item.children_index} + item.children_count;
            if (item.children_index <= i || end > nodes.size()) {
                return ItemTreeCheck::ChildrenOutOfRange;
            }
            for (std::size_t child = item.children_index; child < end; ++child) {
                if (nodes[child].parent_index() != i) {
                    return ItemTreeCheck::WrongParent;
                }
                ++holders[child];
            }
        } else {
            const std::uint32_t index = nodes[i].dynamic_tree.index;
            if (index >= nodes.size() || dynamic_used[index]) {
                return ItemTreeCheck::DynamicIndexNotDense;
            }
            dynamic_used[index] = true;
            ++dynamics;
        }
    }
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (holders[i] != 1) {
            return ItemTreeCheck::NotInExactlyOneBlock;
        }
    }
    for (std::size_t d = 0; d < dynamics; ++d) {
        if (!dynamic_used[d]) {
            return ItemTreeCheck::DynamicIndexNotDense;
        }
    }
    return items == item_count ? ItemTreeCheck::Ok : ItemTreeCheck::ItemIndexOutOfRange;
}

// The number of dynamic nodes, and the node that stands for dynamic index d.
constexpr std::uint32_t dynamic_node_count(std::span<const ItemTreeNode> nodes) {
    std::uint32_t count = 0;
    for (const ItemTreeNode& node : nodes) {
        count += node.is_dynamic_tree() ? 1 : 0;
    }
    return count;
}
constexpr std::uint32_t dynamic_node_position(std::span<const ItemTreeNode> nodes,
                                              std::uint32_t dynamic_index) {
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].is_dynamic_tree() && nodes[i].dynamic_tree.index == dynamic_index) {
            return i;
        }
    }
    return UINT32_MAX;
}

} // namespace korva
