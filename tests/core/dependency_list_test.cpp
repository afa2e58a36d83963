/*
 * Exercises an intrusive doubly linked list whose nodes live on the test's stack and are linked,
 * not copied or owned, by a list head. Nodes carry small integers, and contents() reads them from
 * front to back to check the order after each change. Nodes and heads may die in either order, and
 * both directions are covered.
 */
#include "core/dependency_list.h"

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

// Pins the memory layout: `next` at offset 0, `prev` one pointer further and the dependent after
// two pointers. Reordering the fields breaks this test.
TEST(DependencyListTest, NodeIsNextThenPrevThenDependent) {
    Node node(5);
    const auto* base = reinterpret_cast<const char*>(&node);
    EXPECT_EQ(reinterpret_cast<const char*>(&node.next), base);
    EXPECT_EQ(reinterpret_cast<const char*>(&node.prev), base + sizeof(void*));
    EXPECT_EQ(reinterpret_cast<const char*>(&node.binding), base + 2 * sizeof(void*));
}

TEST(DependencyListTest, AppendInsertsAtTheFrontAndMovesBetweenLists) {
    List first;
    List second;
    Node a(1);
    Node b(2);
    Node c(3);
    first.append(a);
    first.append(b);
    first.append(c);
    EXPECT_EQ(contents(first), (std::vector<int>{3, 2, 1}));

    // Appending a linked node takes it out of its old list first, so b leaves `first` and its
    // neighbours 3 and 1 close up.
    second.append(b);
    EXPECT_EQ(contents(first), (std::vector<int>{3, 1}));
    EXPECT_EQ(contents(second), (std::vector<int>{2}));
    first.append(a);
    EXPECT_EQ(contents(first), (std::vector<int>{1, 3}))
        << "an already linked node moves to the front";
}

TEST(DependencyListTest, NodesUnlinkThemselvesFromAnyPosition) {
    List list;
    Node a(1);
    Node b(2);
    Node c(3);
    list.append(a);
    list.append(b);
    list.append(c);
    // Removal is tried in the middle, then at the front, then through a destructor, and last on
    // the sole remaining node.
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

TEST(DependencyListTest, TakeHeadDrainsFromTheFront) {
    List list;
    Node a(1);
    Node b(2);
    list.append(a);
    list.append(b);
    // b was appended last and so is at the front; taking it also unlinks it. An empty list answers
    // nullopt.
    EXPECT_EQ(list.take_head(), 2);
    EXPECT_FALSE(b.is_linked());
    EXPECT_EQ(list.take_head(), 1);
    EXPECT_EQ(list.take_head(), std::nullopt);
}

TEST(DependencyListTest, ForEachToleratesUnlinkingTheVisitedNode) {
    List list;
    Node a(1);
    Node b(2);
    Node c(3);
    list.append(a);
    list.append(b);
    list.append(c);
    // Indexed by the node's value; values start at 1, so slot 0 is a filler.
    Node* nodes[] = {nullptr, &a, &b, &c};
    std::vector<int> seen;
    list.for_each([&](int value) {
        seen.push_back(value);
        // The visited node loses its links inside the callback, so for_each must not depend on
        // them afterwards to find the next node.
        nodes[value]->remove();
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(list.is_empty());
}

TEST(DependencyListTest, MovedListIsReachableFromItsNewHead) {
    List source;
    List target;
    Node a(1);
    Node b(2);
    source.append(a);
    source.append(b);
    target.take_all_from(source);
    EXPECT_TRUE(source.is_empty());
    b.remove(); // the first node's back link now names the new head
    EXPECT_EQ(contents(target), (std::vector<int>{1}));
}

TEST(DependencyListTest, DestroyedHeadCutsItsNodesLoose) {
    Node a(1);
    Node b(2);
    {
        // The list sits on the heap and dies before the nodes, which are declared outside the
        // block.
        auto list = std::make_unique<List>();
        list->append(a);
        list->append(b);
    }
    EXPECT_FALSE(b.is_linked());
    // Unlinking must not write into the dead head (AddressSanitizer watches); the rest of the
    // chain stays consistent.
    b.remove();
    // a's back link named b, not the head, so a becomes unlinked only once b has been removed.
    EXPECT_FALSE(a.is_linked());
    a.remove();
}

} // namespace
} // namespace korva
