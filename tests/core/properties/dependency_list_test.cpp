/*
 * Exercises an intrusive doubly linked list whose nodes live outside the list and carry an int.
 * Appending links a node at the front, and removing works from the node alone, without naming the
 * list. The tests check the order after linking, moving and unlinking, then the two lifetime
 * cases: a node that dies before its list, and a list head that dies before its nodes. Iteration
 * and draining both start at the most recently appended node.
 */
#include "core/properties/dependency_list.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace korva {
namespace {

using Node = DependencyNode<int>;
using List = DependencyListHead<int>;

std::vector<int> contents(const List& list) {
    std::vector<int> seen;
    list.for_each([&](int value) { seen.push_back(value); });
    return seen;
}

// A list holding a, b and c, most recently appended first: c, b, a. The nodes are destroyed
// before the list, leaving it as they go.
class DependencyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.append(a);
        list.append(b);
        list.append(c);
    }

    List list;
    Node a{1};
    Node b{2};
    Node c{3};
};

// The offsets are pinned in pointer-sized steps: with 8-byte pointers, next is at 0, prev at 8 and
// binding at 16. Reordering the members fails here.
TEST(DependencyNodeTest, NodeIsNextThenPrevThenDependent) {
    Node node(5);
    const auto* base = reinterpret_cast<const char*>(&node);
    EXPECT_EQ(reinterpret_cast<const char*>(&node.next), base);
    EXPECT_EQ(reinterpret_cast<const char*>(&node.prev), base + sizeof(void*));
    EXPECT_EQ(reinterpret_cast<const char*>(&node.binding), base + 2 * sizeof(void*));
}

TEST_F(DependencyListTest, AppendInsertsAtTheFrontAndMovesBetweenLists) {
    EXPECT_EQ(contents(list), (std::vector<int>{3, 2, 1}));
    List second;
    // b is still linked in list, so this append has to unlink it first, turning 3, 2, 1 into 3, 1.
    // At the end of the test second dies before b does, which relies on a dying head cutting its
    // nodes loose.
    second.append(b);
    EXPECT_EQ(contents(list), (std::vector<int>{3, 1}));
    EXPECT_EQ(contents(second), (std::vector<int>{2}));
    list.append(a);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 3}))
        << "an already linked node moves to the front";
}

TEST_F(DependencyListTest, NodesUnlinkThemselvesFromAnyPosition) {
    b.remove();
    EXPECT_FALSE(b.is_linked());
    EXPECT_EQ(contents(list), (std::vector<int>{3, 1}));
    c.remove();
    EXPECT_EQ(contents(list), (std::vector<int>{1}));
    {
        Node d(4);
        list.append(d);
    }
    EXPECT_EQ(contents(list), (std::vector<int>{1})) << "a destroyed node leaves its list";
    a.remove();
    EXPECT_TRUE(list.is_empty());
}

TEST_F(DependencyListTest, TakeHeadDrainsFromTheFront) {
    EXPECT_EQ(list.take_head(), 3);
    EXPECT_FALSE(c.is_linked());
    EXPECT_EQ(list.take_head(), 2);
    EXPECT_EQ(list.take_head(), 1);
    EXPECT_EQ(list.take_head(), std::nullopt);
}

TEST_F(DependencyListTest, ForEachToleratesUnlinkingTheVisitedNode) {
    // Indexed by the node's value, so slot 0 is a filler: value 3 finds &c. Each callback unlinks
    // the node being visited, so the walk cannot depend on that node's next link after the
    // callback returns.
    Node* nodes[] = {nullptr, &a, &b, &c};
    std::vector<int> seen;
    list.for_each([&](int value) {
        seen.push_back(value);
        nodes[value]->remove();
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(list.is_empty());
}

TEST_F(DependencyListTest, MovedListIsReachableFromItsNewHead) {
    List target;
    target.take_all_from(list);
    EXPECT_TRUE(list.is_empty());
    c.remove(); // the first node's back link now names the new head
    EXPECT_EQ(contents(target), (std::vector<int>{2, 1}));
}

TEST(DependencyListHeadTest, DestroyedHeadCutsItsNodesLoose) {
    Node a(1);
    Node b(2);
    {
        auto list = std::make_unique<List>();
        list->append(a);
        list->append(b);
    }
    // b was appended last and is therefore the front node, the one whose back link pointed into
    // the head.
    EXPECT_FALSE(b.is_linked());
    // Unlinking must not write into the dead head (AddressSanitizer watches); the rest of the
    // chain stays consistent.
    b.remove();
    EXPECT_FALSE(a.is_linked());
    a.remove();
}

} // namespace
} // namespace korva
