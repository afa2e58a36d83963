/*
 * Visits a populated main window in both orders and checks which items are seen, in what sequence,
 * and which node an aborted visit names. The visit function handles one level, so a full walk
 * comes from a visitor that starts a nested visit for the item it receives; visit_internal does
 * this itself and hands a state down as well. The second half follows components joining and
 * leaving a window adapter, using a journal kept by a test adapter and a count of items already
 * deinitialised when the renderer frees them. Adapters are created before the trees that point to
 * them, so they are destroyed later.
 */
#include "core/base/allocator.h"
#include "core/item_tree/item_tree.h"
#include "support/item_tree_shapes.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using testing::item_name;
using testing::MainRc;
using testing::MainShape;
using testing::make_populated_main;
using testing::PageShape;
using testing::populated_main_pre_order;
using testing::RowShape;
using testing::TestItem;

// Visits everything below index depth first, recording each item; aborts at the item named
// stop, and returns the visit's result.
VisitChildrenResult visit_all(const ItemTreeRc& component, std::intptr_t index,
                              TraversalOrder order, std::vector<std::string>& seen,
                              const std::string& stop = "") {
    // The component passed in can be an instance below the one being visited, so both the name and
    // the nested visit must use c and not component.
    FnItemVisitor visitor([&](const ItemTreeRc& c, std::uint32_t i, ItemRef) {
        seen.push_back(item_name(c, i));
        if (seen.back() == stop) {
            // The index is local to c. On the way out, a component that reached c through one of
            // its dynamic nodes reports that node and the instance number instead.
            return VisitChildrenResult::abort(i, 0);
        }
        // Returning the nested result passes an abort up through every level, so no further
        // sibling is visited anywhere.
        return visit_all(c, i, order, seen, stop);
    });
    return component.vtable()->visit_children_item(component.borrow(), index, order,
                                                   visitor.as_ref());
}

// Visits one level: the children of index, without descending; aborts at stop.
VisitChildrenResult visit_level(const ItemTreeRc& component, std::intptr_t index,
                                TraversalOrder order, std::vector<std::string>& seen,
                                const std::string& stop = "") {
    // Without a nested visit the walk stays on this level, where a dynamic child is represented by
    // the roots of its instances.
    FnItemVisitor visitor([&](const ItemTreeRc& c, std::uint32_t i, ItemRef) {
        seen.push_back(item_name(c, i));
        return seen.back() == stop ? VisitChildrenResult::abort(i, 0)
                                   : VisitChildrenResult::CONTINUE;
    });
    return component.vtable()->visit_children_item(component.borrow(), index, order,
                                                   visitor.as_ref());
}

class ItemTreeTest : public ::testing::Test {
protected:
    // Trees are local to the tests here, so they are already gone when the count is checked.
    void TearDown() override { EXPECT_EQ(TestItem::alive, 0); }
};

TEST(VisitChildrenResultTest, AbortCarriesBothIndices) {
    const VisitChildrenResult result = VisitChildrenResult::abort(6, 2);
    EXPECT_TRUE(result.has_aborted());
    EXPECT_EQ(result.aborted_index(), 6u);
    EXPECT_EQ(result.aborted_index_within_repeater(), 2u);
    // The index fills the low 32 bits and the position within the repeater the high ones, so this
    // value is 2 * 4294967296 + 6 = 8589934598. CONTINUE has all 64 bits set.
    EXPECT_EQ(result.value(), (std::uint64_t{2} << 32) | 6);
    EXPECT_FALSE(VisitChildrenResult::CONTINUE.has_aborted());
    EXPECT_EQ(VisitChildrenResult::CONTINUE.value(), ~std::uint64_t{0});
    // The largest index within a repeater that is allowed still differs from CONTINUE.
    EXPECT_TRUE(VisitChildrenResult::abort(UINT32_MAX, UINT32_MAX - 1).has_aborted());
}

TEST(VisitChildrenResultDeathTest, IndexWithinRepeaterMustStayBelowTheMaximum) {
    // With both halves at the maximum the value would equal CONTINUE. The check looks at the
    // repeater half alone, so it refuses this call too, although index 1 would not collide.
    EXPECT_DEATH((void)VisitChildrenResult::abort(1, UINT32_MAX),
                 "^assertion failed: index_within_repeater < u32::MAX as usize\n$");
}

TEST_F(ItemTreeTest, ForwardVisitIsDepthFirstNodeOrderThroughInstances) {
    const MainRc main = make_populated_main();
    std::vector<std::string> seen;
    // Index -1 stands for the level above the root, so the root itself is visited first; index 0
    // would begin with its children.
    EXPECT_EQ(visit_all(main, -1, TraversalOrder::Forward, seen), VisitChildrenResult::CONTINUE);
    EXPECT_EQ(seen, populated_main_pre_order);
}

TEST_F(ItemTreeTest, ReverseVisitTakesLastChildAndLastInstanceFirst) {
    const MainRc main = make_populated_main();
    std::vector<std::string> seen;
    EXPECT_EQ(visit_all(main, -1, TraversalOrder::Reverse, seen), VisitChildrenResult::CONTINUE);
    // This is not the forward list reversed: a parent still comes before its children, and only
    // the order among siblings and instances is turned round. The last row, main.9[0].3[2],
    // therefore gives node 0, then 2, then 1.
    const std::vector<std::string> expected = {
        "main:0",           "main:3",           "main:2",           "main.9[0]:0",
        "main.9[0]:4",      "main.9[0].3[2]:0", "main.9[0].3[2]:2", "main.9[0].3[2]:1",
        "main.9[0].3[1]:0", "main.9[0].3[1]:2", "main.9[0].3[1]:1", "main.9[0].3[0]:0",
        "main.9[0].3[0]:2", "main.9[0].3[0]:1", "main.9[0]:2",      "main.9[0].1[1]:0",
        "main.9[0].1[1]:2", "main.9[0].1[1]:1", "main.9[0].1[0]:0", "main.9[0].1[0]:2",
        "main.9[0].1[0]:1", "main:1",           "main:5",           "main:8",
        "main:7",           "main:4",           "main.6[2]:0",      "main.6[2]:2",
        "main.6[2]:1",      "main.6[1]:0",      "main.6[1]:2",      "main.6[1]:1",
        "main.6[0]:0",      "main.6[0]:2",      "main.6[0]:1",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(ItemTreeTest, RootIndexVisitsOnlyTheRootAndALeafHasNoChildren) {
    const MainRc main = make_populated_main();
    std::vector<std::string> seen;
    EXPECT_EQ(visit_level(main, -1, TraversalOrder::Forward, seen), VisitChildrenResult::CONTINUE);
    EXPECT_EQ(seen, std::vector<std::string>{"main:0"});
    seen.clear();
    EXPECT_EQ(visit_level(main, 3, TraversalOrder::Forward, seen), VisitChildrenResult::CONTINUE);
    // Both leaf visits append to the same cleared list, so one check at the end covers the two of
    // them.
    EXPECT_EQ(visit_level(main, 7, TraversalOrder::Reverse, seen), VisitChildrenResult::CONTINUE);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ItemTreeTest, AbortInsideAnInstanceNamesTheDynamicNodeAndTheInstance) {
    const MainRc main = make_populated_main();
    struct Case {
        std::string stop;
        TraversalOrder order;
        std::uint32_t item_index;
        std::uint32_t within_repeater;
    };
    const Case cases[] = {
        // The root of the instance at position 2 of the repeater at node 6.
        {"main.6[2]:0", TraversalOrder::Forward, 6, 2},
        // Deeper inside an instance, the instance is still what the result names.
        {"main.6[1]:2", TraversalOrder::Forward, 6, 1},
        {"main.6[0]:1", TraversalOrder::Reverse, 6, 0},
        // Inside a page instance, and in a repeater inside that page: the outermost dynamic
        // node is what the main window reports.
        {"main.9[0]:2", TraversalOrder::Forward, 9, 0},
        {"main.9[0].3[2]:1", TraversalOrder::Reverse, 9, 0},
        {"main:3", TraversalOrder::Forward, 3, 0},
    };
    // For main.6[1]:2 the innermost visit aborts with (2, 0), which main turns into (6, 1). For
    // main.9[0].3[2]:1 the page first reports its own node 3 and instance 2, and main then
    // replaces that with (9, 0).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        std::vector<std::string> seen;
        const VisitChildrenResult result = visit_all(main, -1, c.order, seen, c.stop);
        // The two indices mean something only for an aborted visit, so the case stops here
        // otherwise.
        ASSERT_TRUE(result.has_aborted());
        EXPECT_EQ(result.aborted_index(), c.item_index);
        EXPECT_EQ(result.aborted_index_within_repeater(), c.within_repeater);
        // The item that asked to stop must also be the last one seen.
        EXPECT_EQ(seen.back(), c.stop);
    }
}

TEST_F(ItemTreeTest, AbortWithinAnInstanceReportsTheIndexInsideIt) {
    const MainRc main = make_populated_main();
    const ItemTreeRc page = main->pages[0].instances[0];
    std::vector<std::string> seen;
    // Children 1-4 of the page root in reverse: the footer (node 4) comes first.
    VisitChildrenResult result = visit_level(page, 0, TraversalOrder::Reverse, seen, "main.9[0]:4");
    // Node 4 is an ordinary item, so the position within a repeater is 0. The visit began at the
    // page itself, and no outer component replaces the index with main's node 9.
    EXPECT_EQ(result, VisitChildrenResult::abort(4, 0));
    EXPECT_EQ(seen, std::vector<std::string>{"main.9[0]:4"});

    // One level from the page root forward: header rows, title, rows, footer; the abort in
    // the rows' instance 1 names node 3 and instance 1.
    seen.clear();
    result = visit_level(page, 0, TraversalOrder::Forward, seen, "main.9[0].3[1]:0");
    EXPECT_EQ(result, VisitChildrenResult::abort(3, 1));
    const std::vector<std::string> expected = {"main.9[0].1[0]:0", "main.9[0].1[1]:0",
                                               "main.9[0]:2", "main.9[0].3[0]:0",
                                               "main.9[0].3[1]:0"};
    EXPECT_EQ(seen, expected);
}

TEST_F(ItemTreeTest, VisitInternalHandsStateDownAndSkipsOrAborts) {
    const MainRc main = make_populated_main();
    std::vector<std::string> seen;
    // The last parameter is the state returned for the parent, here its depth plus one. All
    // branches return the same result type, which the deduced return type of the lambda requires.
    auto record = [&](const ItemTreeRc& component, ItemRef, std::uint32_t index, const int& depth) {
        const std::string name = item_name(component, index);
        seen.push_back(name + "@" + std::to_string(depth));
        if (name == "main:2") {
            // Skipping leaves out the whole page below main:2 but not its sibling: main:3 is still
            // visited, and there the walk aborts.
            return ItemVisitorResult<int>::skip_children();
        }
        if (name == "main:3") {
            return ItemVisitorResult<int>::abort();
        }
        return ItemVisitorResult<int>::continue_with(depth + 1);
    };
    const VisitChildrenResult result =
        visit_internal(ItemTreeRc(main), TraversalOrder::Forward, record, -1, 0);
    EXPECT_EQ(result, VisitChildrenResult::abort(3, 0));
    // Dynamic nodes add no depth of their own: main:4 is at 2 and the roots of its instances are
    // at 3, although node 6 lies between them.
    const std::vector<std::string> expected = {
        "main:0@0",      "main:1@1",      "main:4@2",      "main.6[0]:0@3", "main.6[0]:1@4",
        "main.6[0]:2@4", "main.6[1]:0@3", "main.6[1]:1@4", "main.6[1]:2@4", "main.6[2]:0@3",
        "main.6[2]:1@4", "main.6[2]:2@4", "main:5@2",      "main:7@3",      "main:8@3",
        "main:2@1",      "main:3@1",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(ItemTreeTest, VisitingDoesNotAllocate) {
    const MainRc main = make_populated_main();
    int count = 0;
    auto counting = [&](const ItemTreeRc&, ItemRef, std::uint32_t, const int&) {
        ++count;
        return ItemVisitorResult<int>::continue_with(0);
    };
    // Converted to the general handle before counting starts, so that the counter sees the visit
    // alone. The tree, too, has to be complete before the counter is created.
    const ItemTreeRc root = main;
    const AllocationCounter allocations;
    visit_internal(root, TraversalOrder::Forward, counting, -1, 0);
    EXPECT_EQ(allocations.allocations(), 0u);
    // Shows that the whole tree was walked; a visit that stopped early could also have reported no
    // allocations.
    EXPECT_EQ(count, static_cast<int>(populated_main_pre_order.size()));
}

TEST_F(ItemTreeTest, RegistrationInitialisesEveryItemWithItsNode) {
    const MainRc main = make_populated_main();
    const struct {
        const TestItem& item;
        std::uint32_t node;
    } cases[] = {
        {main->window, 0},
        {main->side_bar, 1},
        {main->page_area, 2},
        {main->frame, 3},
        {main->icon_column, 4},
        {main->settings_icon.root, 5},
        {main->settings_icon.image, 7},
        {main->settings_icon.touch, 8},
    };
    // An item is told its node index, which differs from its position among the items once a
    // dynamic node comes before it: the image is the seventh item but sits at node 7, after the
    // repeater at node 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(c.item.init_calls, 1);
        EXPECT_EQ(c.item.init_index, c.node);
        EXPECT_EQ(c.item.init_component, main.get());
    }
    const VRc<ItemTreeVTable, RowShape>& row = main->icons.instances[1];
    EXPECT_EQ(row->button.init_calls, 1);
    // Nodes are numbered per component, so the button is node 2 of its row, and the component it
    // is given is the row and not main.
    EXPECT_EQ(row->button.init_index, 2u);
    EXPECT_EQ(row->button.init_component, row.get());
}

// A window adapter with an internal interface, which journals the components coming and
// going next to what the renderer frees; the renderer also counts the items that had been
// deinitialised by the time it is told to free them.
int deinitialised_when_freed = 0;

Rc<WindowAdapter> journaling_adapter() {
    Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
    testing::test_adapter(adapter).offers_internal = true;
    // The counter is shared by the tests in this file, so it starts again with each new adapter.
    deinitialised_when_freed = 0;
    testing::test_renderer(adapter).inspect_freed = [](const void* base,
                                                       std::span<const VOffset<ItemVTable>> items) {
        for (const VOffset<ItemVTable>& entry : items) {
            // Adds the calls made so far, so an item that is freed before being deinitialised
            // contributes nothing and the total comes out too low.
            deinitialised_when_freed +=
                static_cast<const TestItem*>(entry.apply(base).as_ptr())->deinit_calls;
        }
    };
    return adapter;
}

TEST_F(ItemTreeTest, InstancesJoinAndLeaveTheWindowOfTheirOwner) {
    const Rc<WindowAdapter> adapter = journaling_adapter();
    const MainRc main = make_root_component<MainShape>();
    // Main was registered before it had an adapter, so the journal has no entry for it; the
    // entries begin with its instances.
    main->adapter() = adapter.get();
    main->icons.wanted = 2;
    ensure_item_tree_instantiated(main);
    // Going from two icons to one destroys a single row: its three items are freed first, and then
    // the row is unregistered.
    main->icons.wanted = 1;
    ensure_item_tree_instantiated(main);
    const std::vector<std::string> expected = {"registered", "registered", "free 3 items",
                                               "unregistered"};
    EXPECT_EQ(testing::test_adapter(adapter).journal, expected);
    EXPECT_EQ(deinitialised_when_freed, 3);
    main->adapter() = nullptr;
}

TEST_F(ItemTreeTest, WithoutAWindowNothingIsToldAndNoItemIsDeinitialised) {
    // The adapter exists but is not given to main, so its journal must stay empty both when the
    // icons are removed and when the whole tree is destroyed at the end of the scope.
    const Rc<WindowAdapter> adapter = journaling_adapter();
    {
        const MainRc main = make_populated_main();
        main->icons.wanted = 0;
        ensure_item_tree_instantiated(main);
    }
    EXPECT_TRUE(testing::test_adapter(adapter).journal.empty());
}

TEST_F(ItemTreeTest, DestroyingTheRootUnregistersItAndTheInstancesItOwns) {
    const Rc<WindowAdapter> adapter = journaling_adapter();
    {
        const MainRc main = make_root_component<MainShape>();
        main->adapter() = adapter.get();
        main->icons.wanted = 1;
        ensure_item_tree_instantiated(main);
        // Removes the entry from creating the icon, so the journal holds only what destruction
        // adds. The scope ends while the adapter is still alive, which the tree needs to report to
        // it.
        testing::test_adapter(adapter).journal.clear();
    }
    // The root's own items first, then the instance destroyed with it.
    const std::vector<std::string> expected = {"free 8 items", "unregistered", "free 3 items",
                                               "unregistered"};
    EXPECT_EQ(testing::test_adapter(adapter).journal, expected);
    // Main's eight items plus the row's three. The row still reaches the adapter although main has
    // unregistered before it.
    EXPECT_EQ(deinitialised_when_freed, 11);
}

using ItemTreeDeathTest = ItemTreeTest;

TEST_F(ItemTreeDeathTest, FailingToFreeGraphicsResourcesIsFatal) {
    // The failure comes when main is destroyed at the end of the block, so the tree is created and
    // dropped inside the statement that runs in the child process.
    EXPECT_DEATH(
        {
            const Rc<WindowAdapter> adapter = testing::make_test_window_adapter();
            testing::test_renderer(adapter).fail_to_free = true;
            const MainRc main = make_root_component<MainShape>();
            main->adapter() = adapter.get();
        },
        "^Fatal error encountered when freeing graphics resources while destroying Korva "
        "component\n$");
}

TEST_F(ItemTreeDeathTest, VisitingADynamicNodeOrAMissingNodeIsFatal) {
    const MainRc main = make_populated_main();
    std::vector<std::string> seen;
    // Node 6 stands for a repeater and has no children of its own; its instances are reached by
    // visiting its parent, node 4.
    EXPECT_DEATH(visit_level(main, 6, TraversalOrder::Forward, seen),
                 "^should not be called with dynamic items\n$");
    EXPECT_DEATH(visit_level(main, 14, TraversalOrder::Forward, seen),
                 "^index out of bounds: the len is 14 but the index is 14\n$");
}

} // namespace
} // namespace korva
