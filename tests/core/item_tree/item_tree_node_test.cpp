/*
 * Checks the node array that describes a component's items, partly at compile time and partly at
 * run time. The static assertions run check_item_tree over one well-formed array and a series of
 * malformed ones, so a change in its verdicts stops the build. The tests then look at the bytes of
 * a record and at parent, child and sibling lookups on the same well-formed array.
 */
#include "core/item_tree/item_tree_node.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

using Node = ItemTreeNode;

// Node 0 has children 1-3; node 1 has children 4-5; node 2 is a dynamic node; node 5 has
// child 6.
constexpr Node tree[] = {
    Node::item_node(3, 1, 0, 0), Node::item_node(2, 4, 0, 1), Node::dynamic_node(0, 0),
    Node::item_node(0, 4, 0, 2), Node::item_node(0, 6, 1, 3), Node::item_node(1, 6, 1, 4),
    Node::item_node(0, 7, 5, 5),
};
// The second argument is the number of items: seven nodes less the dynamic one.
static_assert(check_item_tree(tree, 6) == ItemTreeCheck::Ok);
static_assert(dynamic_node_count(tree) == 1 && dynamic_node_position(tree, 0) == 2);

// Each malformed array is caught at compile time, with the fault it has.
constexpr Node late_child[] = {Node::item_node(1, 2, 0, 0), Node::item_node(0, 2, 0, 1)};
// The root claims a child at index 2, one past the end of a two-node array.
static_assert(check_item_tree(late_child, 2) == ItemTreeCheck::ChildrenOutOfRange);
// Node 1 names itself as its first child; a block of children has to start after its parent.
constexpr Node child_before_parent[] = {Node::item_node(1, 1, 0, 0), Node::item_node(1, 1, 0, 1)};
static_assert(check_item_tree(child_before_parent, 2) == ItemTreeCheck::ChildrenOutOfRange);
// Node 2 lies in the root's block, nodes 1 to 2, but names node 1 as its parent.
constexpr Node wrong_parent[] = {Node::item_node(2, 1, 0, 0), Node::item_node(0, 3, 0, 1),
                                 Node::item_node(0, 3, 1, 2)};
static_assert(check_item_tree(wrong_parent, 3) == ItemTreeCheck::WrongParent);
// Node 2 names the root as its parent, yet the root's block covers node 1 only.
constexpr Node orphan[] = {Node::item_node(1, 1, 0, 0), Node::item_node(0, 2, 0, 1),
                           Node::item_node(0, 3, 0, 2)};
static_assert(check_item_tree(orphan, 3) == ItemTreeCheck::NotInExactlyOneBlock);
constexpr Node shared_item[] = {Node::item_node(1, 1, 0, 0), Node::item_node(0, 2, 0, 0)};
static_assert(check_item_tree(shared_item, 2) == ItemTreeCheck::ItemIndexUsedTwice);
// The array uses item indices 0 to 5. A count of 7 leaves index 6 without a node, and a count of 5
// makes index 5 too large; both give the same verdict.
static_assert(check_item_tree(tree, 7) == ItemTreeCheck::ItemIndexOutOfRange);
static_assert(check_item_tree(tree, 5) == ItemTreeCheck::ItemIndexOutOfRange);
// Dynamic indices must start at 0 in node order, and the first one here is 1.
constexpr Node gap_in_dynamic[] = {Node::item_node(1, 1, 0, 0), Node::dynamic_node(1, 0)};
static_assert(check_item_tree(gap_in_dynamic, 1) == ItemTreeCheck::DynamicIndexNotDense);
constexpr Node dynamic_root[] = {Node::dynamic_node(0, 0)};
static_assert(check_item_tree(dynamic_root, 0) == ItemTreeCheck::RootIsNotAnItem);
// A root stores its own index, 0, as its parent.
constexpr Node root_with_parent[] = {Node::item_node(0, 1, 1, 0)};
static_assert(check_item_tree(root_with_parent, 1) == ItemTreeCheck::RootIsNotItsOwnParent);

TEST(ItemTreeNodeTest, RecordsHaveTheSharedByteLayout) {
    const Node item = Node::make_item(true, 3, 4, 5, 6);
    const Node dynamic = Node::dynamic_node(7, 8);
    std::array<unsigned char, sizeof(Node)> bytes{};
    std::memcpy(bytes.data(), &item, sizeof(Node));
    // Byte 0 tells the kinds apart, 0 for an item and 1 for a dynamic node, and byte 1 holds the
    // flag. The words start at offset 4; the two bytes between are not checked.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    std::uint32_t words[4];
    std::memcpy(words, bytes.data() + 4, sizeof(words));
    EXPECT_EQ(words[0], 3u);
    EXPECT_EQ(words[1], 4u);
    EXPECT_EQ(words[2], 5u);
    EXPECT_EQ(words[3], 6u);

    std::memcpy(bytes.data(), &dynamic, sizeof(Node));
    EXPECT_EQ(bytes[0], 1);
    // A dynamic node has just two words. Its parent is the second, while an item's is the third,
    // so parent_index has to look at the kind first.
    std::memcpy(words, bytes.data() + 4, 2 * sizeof(std::uint32_t));
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(words[1], 8u);
    EXPECT_EQ(dynamic.parent_index(), 8u);
    EXPECT_EQ(item.parent_index(), 5u);
    EXPECT_EQ(dynamic.as_item(), nullptr);
    EXPECT_EQ(item.as_dynamic_tree(), nullptr);
}

TEST(ItemTreeNodeArrayTest, SiblingsStayInsideTheParentsBlock) {
    const ItemTreeNodeArray nodes(tree);
    struct Case {
        std::uint32_t index;
        std::optional<std::uint32_t> next;
        std::optional<std::uint32_t> previous;
        std::optional<std::uint32_t> parent;
    };
    // A neighbour in the array is not always a sibling: node 6 follows node 5 but is its child.
    // The root has no parent although it stores index 0, and index 7, one past the end, gives none
    // throughout.
    const Case cases[] = {
        {0, std::nullopt, std::nullopt, std::nullopt},
        {1, 2, std::nullopt, 0},
        {2, 3, 1, 0},
        {3, std::nullopt, 2, 0},
        {4, 5, std::nullopt, 1},
        {5, std::nullopt, 4, 1},
        {6, std::nullopt, std::nullopt, 5},
        {7, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(nodes.next_sibling(c.index), c.next);
        EXPECT_EQ(nodes.previous_sibling(c.index), c.previous);
        EXPECT_EQ(nodes.parent(c.index), c.parent);
    }
}

TEST(ItemTreeNodeArrayTest, ChildrenOfLeavesAndDynamicNodesAreNone) {
    const ItemTreeNodeArray nodes(tree);
    EXPECT_EQ(nodes.first_child(0), 1u);
    EXPECT_EQ(nodes.last_child(0), 3u);
    // Node 3 stores 4 as its first child, but its child count of zero makes that index
    // meaningless.
    EXPECT_EQ(nodes.first_child(3), std::nullopt);
    EXPECT_EQ(nodes.last_child(2), std::nullopt);
}

TEST(ItemTreeNodeArrayDeathTest, SiblingOfAChildOfADynamicNodeIsFatal) {
    // Only a malformed array has this: node 2 names the dynamic node 1 as its parent.
    static constexpr Node malformed[] = {Node::item_node(1, 1, 0, 0), Node::dynamic_node(0, 0),
                                         Node::item_node(0, 3, 1, 1)};
    const ItemTreeNodeArray nodes(malformed);
    // Siblings are bounded by the parent's block of children, and a dynamic node has no such block
    // to read.
    EXPECT_DEATH(nodes.next_sibling(2), "^Parent in same item tree is a repeater\\.\n$");
    EXPECT_DEATH(nodes.previous_sibling(2), "^Parent in same item tree is a repeater\\.\n$");
}

TEST(ItemTreeNodeArrayDeathTest, NodeOutsideTheArrayIsABoundsFailure) {
    const ItemTreeNodeArray nodes(tree);
    EXPECT_DEATH(nodes.at(7), "^index out of bounds: the len is 7 but the index is 7\n$");
    EXPECT_DEATH(nodes.first_child(9), "^index out of bounds: the len is 7 but the index is 9\n$");
}

} // namespace
} // namespace korva
