/*
 * Checks Conditional, an item tree node that creates its sub-tree when its model is true and drops
 * it when the model turns false. A host component with one conditional child is built for each
 * test; setting the model does nothing by itself until ensure() brings the tree up to date and
 * reports whether something changed. The tests then follow the instance through creation, release,
 * navigation between items and visiting, and check that readers of range() are notified.
 */
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_tree_component.h"
#include "support/item_tree_shapes.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::TestItem;

// A page shown while the condition holds: a root with one child.
struct LeafPage {
    ItemTreeWeak self_weak;
    ItemWeak parent;
    TestItem root;
    TestItem child;
    // Counts init() calls, so a test can tell that each new instance was initialised exactly once.
    int init_calls = 0;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(LeafPage, root), KORVA_ITEM(LeafPage, child)};
    }
    void init() { ++init_calls; }
};

// A root whose second child is the conditional.
struct Host {
    ItemTreeWeak self_weak;
    TestItem root;
    TestItem before;
    Conditional<LeafPage> page;

    // The root has two children starting at index 1: the plain item and, at index 2, the dynamic
    // node. The dynamic node has no entry in item_array(), and its index 2 is what the visitor
    // test expects in an abort.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(2, 1, 0, 0),
        ItemTreeNode::item_node(0, 3, 0, 1),
        ItemTreeNode::dynamic_node(0, 0),
    };
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(Host, root), KORVA_ITEM(Host, before)};
    }
    // std::tie yields references, so callers work on the member itself and not on a copy.
    auto dynamic_nodes() { return std::tie(page); }
};

class ConditionalTest : public ::testing::Test {
protected:
    // Releases the host while shown still exists, since the model binding may read it, then checks
    // that no test item was leaked. Handles held by a test body are already gone by now.
    void TearDown() override {
        host = std::nullopt;
        EXPECT_EQ(TestItem::alive, 0);
    }
    Conditional<LeafPage>& page() { return (*host)->page; }
    bool ensure() { return ensure_item_tree_instantiated(*host); }

    std::optional<VRc<ItemTreeVTable, Host>> host = make_root_component<Host>();
    Property<bool> shown;
};

TEST_F(ConditionalTest, TrueFalseTrueCreatesTwoDistinctInstances) {
    page().model.set_binding([this] { return shown.get(); });
    int range_reads = 0;
    Property<int> watcher;
    // Reading range() inside a binding makes the watcher depend on it. The count goes up only when
    // the range was marked as changed and the watcher is read again.
    watcher.set_binding([&] {
        (void)page().range();
        return ++range_reads;
    });
    EXPECT_EQ(watcher.get(), 1);

    // The model is false and nothing has been created, so there is nothing to update.
    EXPECT_FALSE(ensure());
    EXPECT_EQ(page().range(), (IndexRange{0, 0}));

    shown.set(true);
    EXPECT_TRUE(ensure());
    const std::optional<VRc<ItemTreeVTable, LeafPage>> first = page().instance_at(0);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)->init_calls, 1);
    EXPECT_EQ(page().range(), (IndexRange{0, 1}));
    EXPECT_EQ(watcher.get(), 2);
    // A second call without a change must neither report one nor wake the watcher.
    EXPECT_FALSE(ensure());
    EXPECT_EQ(watcher.get(), 2);

    shown.set(false);
    EXPECT_TRUE(ensure());
    EXPECT_EQ(page().instance_at(0), std::nullopt);
    EXPECT_EQ(watcher.get(), 3);

    shown.set(true);
    EXPECT_TRUE(ensure());
    // The first handle is still held, so the two instances exist side by side and the comparison
    // is between separate objects.
    const std::optional<VRc<ItemTreeVTable, LeafPage>> second = page().instance_at(0);
    ASSERT_TRUE(second);
    EXPECT_FALSE(*second == *first);
    EXPECT_EQ((*second)->init_calls, 1);
    EXPECT_EQ(watcher.get(), 4);

    // The test's own handle kept the first instance; the conditional let go of it.
    EXPECT_EQ(first->strong_count(), 1u);
    EXPECT_EQ(page().instance_at(1), std::nullopt);
}

TEST_F(ConditionalTest, DroppedInstanceIsDestroyed) {
    page().model.set(true);
    ensure();
    // A weak handle does not keep the instance alive, and the temporary strong one is gone at the
    // end of this statement.
    const ItemTreeWeak weak = page().instance_at(0)->downgrade();
    EXPECT_TRUE(weak.upgrade());
    page().model.set(false);
    ensure();
    EXPECT_FALSE(weak.upgrade());
}

TEST_F(ConditionalTest, InstanceStandsInThePlaceOfTheDynamicNode) {
    page().model.set(true);
    ensure();
    const ItemRc root = ItemRc::new_root(*page().instance_at(0));
    // The instance's root continues into the host: its parent is the host's root at index 0, and
    // its previous sibling is the plain item at index 1.
    EXPECT_EQ(root.parent_item(ParentItemTraversalMode::FindAllParents), ItemRc(*host, 0));
    EXPECT_EQ(ItemRc(*host, 1).next_sibling(), root);
    EXPECT_EQ(root.previous_sibling(), ItemRc(*host, 1));
    EXPECT_EQ(root.next_sibling(), std::nullopt);

    // An abort inside the instance comes out as the dynamic node with instance 0.
    FnItemVisitor visitor([](const ItemTreeRc& component, std::uint32_t index, ItemRef) {
        return component.downcast<LeafPage>() ? VisitChildrenResult::abort(index, 0)
                                              : VisitChildrenResult::CONTINUE;
    });
    // In reverse order the conditional, being the last child, comes first. The visitor aborts with
    // index 0 of the page, and the host must translate that to its own node 2.
    const VisitChildrenResult result = (*host).vtable()->visit_children_item(
        host->borrow(), 0, TraversalOrder::Reverse, visitor.as_ref());
    EXPECT_EQ(result, VisitChildrenResult::abort(2, 0));
}

TEST(ConditionalDeathTest, FactoryErrorIsFatal) {
    Conditional<LeafPage> page;
    page.model.set(true);
    // The factory runs because the model is true and no instance exists yet; its error is
    // unwrapped, which ends the program.
    EXPECT_DEATH(
        page.ensure_updated([] { return Result<VRc<ItemTreeVTable, LeafPage>, int>(Err(7)); }),
        "^called `Result::unwrap\\(\\)` on an `Err` value\n$");
}

} // namespace
} // namespace korva
