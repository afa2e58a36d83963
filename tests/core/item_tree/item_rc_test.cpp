/*
 * Moves an ItemRc through a populated main window by parent, child, sibling and focus steps, above
 * all those that cross between a component's node array and the instances of a repeater. The
 * fixture builds a fresh tree per test, and tests change the number of instances by setting a
 * wanted count and then calling ensure_item_tree_instantiated. Results are compared as names:
 * main.9[0].3[1]:0 is node 0 of instance 1 at node 3, inside instance 0 at main's node 9. Further
 * tests cover downcasting, weak items, equality and fatal index checks.
 */
#include "core/item_tree/item_rc.h"
#include "support/item_tree_shapes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::item_name;
using testing::MainRc;
using testing::MainShape;
using testing::make_populated_main;
using testing::OtherItem;
using testing::PageShape;
using testing::populated_main_pre_order;
using testing::PopupShape;
using testing::TestItem;

class ItemRcTest : public ::testing::Test {
protected:
    // The tree is released here because fixture members outlive TearDown, and the count would
    // otherwise still include its items. A strong reference left over from a test would keep it
    // above zero.
    void TearDown() override {
        main = std::nullopt;
        EXPECT_EQ(TestItem::alive, 0);
    }

    ItemRc at(std::uint32_t index) const { return ItemRc(*main, index); }
    ItemRc page_item(std::uint32_t index) const {
        return ItemRc((*main)->pages[0].instances[0], index);
    }
    ItemRc icon_root(std::size_t instance) const {
        return ItemRc::new_root((*main)->icons.instances[instance]);
    }
    VRc<ItemTreeVTable, PageShape> page() const { return (*main)->pages[0].instances[0]; }
    ItemRc row_root(std::size_t instance) const {
        return ItemRc::new_root(page()->rows.instances[instance]);
    }

    // Optional so that a test can drop the tree midway; the helpers above dereference it and must
    // not be called after that.
    std::optional<MainRc> main = make_populated_main();
};

// An instance root has no parent in its own array, so the step goes to the dynamic node hosting it
// and on to that node's parent. For icon_root(1) that is node 6, then main:4; for row_root(2) it
// is node 3 of the page, then main.9[0]:0.
TEST_F(ItemRcTest, ParentOfAnInstanceRootIsTheItemHoldingTheRepeater) {
    const struct {
        ItemRc item;
        std::string parent;
    } cases[] = {
        {at(5), "main:1"},        {at(7), "main:5"},
        {icon_root(1), "main:4"}, {ItemRc(icon_root(1).item_tree(), 2), "main.6[1]:0"},
        {page_item(0), "main:2"}, {row_root(2), "main.9[0]:0"},
        {at(0), "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(item_name(c.item));
        EXPECT_EQ(item_name(c.item.parent_item(ParentItemTraversalMode::FindAllParents)), c.parent);
        // No popup lies between these items and their parents, so both modes must agree.
        EXPECT_EQ(item_name(c.item.parent_item(ParentItemTraversalMode::StopAtPopups)), c.parent);
    }
}

TEST_F(ItemRcTest, PopupRootLeadsToItsDeclaringComponentUnlessStopped) {
    // The popup hangs on an ordinary item, node 0, and not on a dynamic node, so the crossing ends
    // at main:0 itself instead of at a parent of it.
    const auto popup = make_child_component<PopupShape>(ItemWeak(main->downgrade(), 0));
    const ItemRc root = ItemRc::new_root(popup);
    EXPECT_EQ(item_name(root.parent_item(ParentItemTraversalMode::FindAllParents)), "main:0");
    EXPECT_EQ(root.parent_item(ParentItemTraversalMode::StopAtPopups), std::nullopt);
    EXPECT_EQ(item_name(ItemRc(popup, 1).parent_item(ParentItemTraversalMode::StopAtPopups)),
              "popup:0");
    // The popup's root has no siblings, and its focus chain stays inside it.
    EXPECT_EQ(root.next_sibling(), std::nullopt);
    EXPECT_EQ(root.previous_sibling(), std::nullopt);
    EXPECT_EQ(item_name(ItemRc(popup, 1).next_focus_item()), "popup:0");
    EXPECT_EQ(item_name(root.previous_focus_item()), "popup:1");
}

// Past the last instance the search resumes beside the dynamic node: row_root(2) is the last row
// at node 3, so its next sibling is node 4. A repeater is entered at the near end: page_item(2)
// goes forward to row 0 but back to header row 1.
TEST_F(ItemRcTest, SiblingsContinueAcrossInstancesAndPastTheRepeater) {
    const struct {
        ItemRc item;
        std::string next;
        std::string previous;
    } cases[] = {
        {icon_root(0), "main.6[1]:0", "none"},
        {icon_root(1), "main.6[2]:0", "main.6[0]:0"},
        // The repeater at node 6 is the only child of node 4.
        {icon_root(2), "none", "main.6[1]:0"},
        {page_item(2), "main.9[0].3[0]:0", "main.9[0].1[1]:0"},
        {row_root(0), "main.9[0].3[1]:0", "main.9[0]:2"},
        {row_root(2), "main.9[0]:4", "main.9[0].3[1]:0"},
        {page_item(4), "none", "main.9[0].3[2]:0"},
        // A conditional instance has no neighbour of its own, and the other pages are empty.
        {page_item(0), "none", "none"},
        {at(1), "main:2", "none"},
        {at(3), "none", "main:2"},
        {at(0), "none", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(item_name(c.item));
        EXPECT_EQ(item_name(c.item.next_sibling()), c.next);
        EXPECT_EQ(item_name(c.item.previous_sibling()), c.previous);
    }
}

TEST_F(ItemRcTest, EmptyRepeatersArePassedOver) {
    // Setting wanted removes nothing by itself; the instances go when the component owning the
    // repeaters is instantiated again, hence page() here and *main below.
    page()->header_rows.wanted = 0;
    page()->rows.wanted = 0;
    ensure_item_tree_instantiated(page());
    EXPECT_EQ(item_name(page_item(0).first_child()), "main.9[0]:2");
    EXPECT_EQ(item_name(page_item(0).last_child()), "main.9[0]:4");
    EXPECT_EQ(item_name(page_item(2).next_sibling()), "main.9[0]:4");
    EXPECT_EQ(item_name(page_item(4).previous_sibling()), "main.9[0]:2");
    EXPECT_EQ(page_item(2).previous_sibling(), std::nullopt);

    (*main)->icons.wanted = 0;
    ensure_item_tree_instantiated(*main);
    EXPECT_EQ(at(4).first_child(), std::nullopt);
    EXPECT_EQ(at(4).last_child(), std::nullopt);
}

TEST_F(ItemRcTest, ChildrenStepIntoInstances) {
    const struct {
        ItemRc item;
        std::string first;
        std::string last;
    } cases[] = {
        {at(0), "main:1", "main:3"},
        {at(4), "main.6[0]:0", "main.6[2]:0"},
        {at(5), "main:7", "main:8"},
        // Four of the five pages are empty; both ends find the shown one.
        {at(2), "main.9[0]:0", "main.9[0]:0"},
        {page_item(0), "main.9[0].1[0]:0", "main.9[0]:4"},
        {at(3), "none", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(item_name(c.item));
        EXPECT_EQ(item_name(c.item.first_child()), c.first);
        EXPECT_EQ(item_name(c.item.last_child()), c.last);
    }
}

// pages[2] sits at node 11, since the page repeaters start at node 9; the empty one at node 10 is
// skipped.
TEST_F(ItemRcTest, ASecondShownPageIsTheSiblingOfTheFirst) {
    (*main)->pages[2].wanted = 1;
    ensure_item_tree_instantiated(*main);
    EXPECT_EQ(item_name(page_item(0).next_sibling()), "main.11[0]:0");
    EXPECT_EQ(item_name(at(2).last_child()), "main.11[0]:0");
    EXPECT_EQ(item_name(ItemRc::new_root((*main)->pages[2].instances[0]).previous_sibling()),
              "main.9[0]:0");
}

// Follows the chain from the root until it comes back, at most a few rounds.
std::vector<std::string> focus_walk(const ItemRc& start, ItemRc (ItemRc::*step)() const) {
    // The start is recorded only when it is reached again, so a full walk ends with it. The cap
    // allows more than five rounds of the 35 items and turns a chain that never returns into a
    // wrong list instead of an endless loop.
    std::vector<std::string> walk;
    ItemRc item = start;
    for (int steps = 0; steps < 200; ++steps) {
        item = (item.*step)();
        walk.push_back(item_name(item));
        if (item == start) {
            break;
        }
    }
    return walk;
}

TEST_F(ItemRcTest, FocusChainIsPreOrderAndWrapsAtBothEnds) {
    std::vector<std::string> forward(populated_main_pre_order.begin() + 1,
                                     populated_main_pre_order.end());
    forward.push_back("main:0");
    EXPECT_EQ(focus_walk(at(0), &ItemRc::next_focus_item), forward);

    // A plain reversal is enough here: the pre-order begins with main:0, so the reversed list
    // already ends with the start.
    std::vector<std::string> backward(populated_main_pre_order.rbegin(),
                                      populated_main_pre_order.rend());
    EXPECT_EQ(focus_walk(at(0), &ItemRc::previous_focus_item), backward);
}

TEST_F(ItemRcTest, FocusChainPassesOverEmptyRepeaters) {
    page()->rows.wanted = 0;
    ensure_item_tree_instantiated(page());
    (*main)->icons.wanted = 0;
    ensure_item_tree_instantiated(*main);
    std::vector<std::string> expected;
    // Dropping three icons and three rows of three items each leaves 17 of the 35 names; the
    // header rows stay, as theirs begin with main.9[0].1[.
    for (const std::string& name : populated_main_pre_order) {
        if (name.starts_with("main.6[") == false && name.starts_with("main.9[0].3[") == false) {
            expected.push_back(name);
        }
    }
    std::vector<std::string> forward(expected.begin() + 1, expected.end());
    forward.push_back("main:0");
    EXPECT_EQ(focus_walk(at(0), &ItemRc::next_focus_item), forward);
    std::vector<std::string> backward(expected.rbegin(), expected.rend());
    EXPECT_EQ(focus_walk(at(0), &ItemRc::previous_focus_item), backward);
}

TEST_F(ItemRcTest, DowncastChecksTheItemTypeAndKeepsTheComponentAlive) {
    EXPECT_EQ(at(1).downcast<OtherItem>(), std::nullopt);
    std::optional<VRcMapped<ItemTreeVTable, TestItem>> side_bar = at(1).downcast<TestItem>();
    ASSERT_TRUE(side_bar.has_value());
    EXPECT_EQ(side_bar->get(), &(*main)->side_bar);
    EXPECT_EQ(side_bar->get()->init_index, 1u);
    // The mapped reference to one item holds the whole component, so the count must not fall at
    // all until side_bar is released too.
    const int alive = TestItem::alive;
    main = std::nullopt;
    EXPECT_EQ(TestItem::alive, alive);
    side_bar = std::nullopt;
    EXPECT_EQ(TestItem::alive, 0);
}

TEST_F(ItemRcTest, WeakItemsOfADestroyedInstanceAreStale) {
    // The ItemRc temporaries end with the statement, so nothing here keeps instance 2 alive once
    // the count drops to 2.
    const ItemWeak row = ItemRc(icon_root(2).item_tree(), 1).downgrade();
    const ItemWeak column = at(4).downgrade();
    EXPECT_EQ(item_name(row.upgrade()), "main.6[2]:1");
    EXPECT_TRUE(row == ItemRc(icon_root(2).item_tree(), 1).downgrade());
    EXPECT_FALSE(row == ItemRc(icon_root(2).item_tree(), 2).downgrade());
    (*main)->icons.wanted = 2;
    ensure_item_tree_instantiated(*main);
    EXPECT_EQ(row.upgrade(), std::nullopt);
    EXPECT_EQ(item_name(column.upgrade()), "main:4");
    EXPECT_EQ(ItemWeak().upgrade(), std::nullopt);
}

TEST_F(ItemRcTest, EqualityIsComponentIdentityAndIndex) {
    EXPECT_TRUE(at(4) == at(4));
    EXPECT_FALSE(at(4) == at(5));
    // Both handles have index 0; they differ only in their component.
    EXPECT_FALSE(icon_root(0) == icon_root(1));
    EXPECT_TRUE(icon_root(0) == ItemRc::new_root((*main)->icons.instances[0]));
}

std::optional<std::uint32_t> next_step(const ItemTreeNodeArray& nodes, std::uint32_t index) {
    return nodes.next_sibling(index);
}
std::uint32_t first(std::uint32_t start, std::uint32_t) {
    return start;
}

using ItemRcDeathTest = ItemRcTest;

// Main has nodes 0 to 13, so 14 is the first index that is refused. Node 0 is refused by the
// sibling search because a root has no siblings in its own array.
TEST_F(ItemRcDeathTest, StepsRejectIndicesTheyCannotTake) {
    EXPECT_DEATH(step_into_node(*main, 14, first), "^Invalid index passed to item tree\n$");
    EXPECT_DEATH(find_sibling_outside_repeater(*main, 0, next_step, first),
                 "^assertion failed: index != 0\n$");
    EXPECT_DEATH(at(20).first_child(),
                 "^index out of bounds: the len is 14 but the index is 20\n$");
}

} // namespace
} // namespace korva
