/*
 * Calls the functions in a component's vtable directly and through ItemRc, and compares the
 * answers with the fields of the populated main window: item references, geometry, layout, dynamic
 * nodes, parents and instantiation. A separate list component, whose rows come from a model, is
 * then destroyed while a test renderer holds its items, to show the order of deinitialising and
 * freeing. The remaining tests follow a sub-component's local node numbers into the tree that
 * contains it. Node indices and dynamic indices are different numberings here: main's node 6 has
 * dynamic index 5, and nodes 9 to 13 have 0 to 4.
 */
#include "core/item_tree/item_tree_component.h"
#include "core/item_tree/repeater.h"
#include "core/models/model_rc.h"
#include "core/window/shared_window_adapter.h"
#include "support/item_tree_shapes.h"
#include "support/test_window_adapter.h"

#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

using testing::item_name;
using testing::MainRc;
using testing::MainShape;
using testing::make_populated_main;
using testing::PageShape;
using testing::parent_of;
using testing::RowShape;
using testing::TestItem;

class ItemTreeComponentTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Dropped by hand, since the member itself is destroyed only after TearDown has checked
        // the count.
        main = std::nullopt;
        EXPECT_EQ(TestItem::alive, 0);
    }

    const ItemTreeVTable& table() const { return *(*main).vtable(); }
    // A borrowed reference keeps nothing alive, so it is valid only while main is set.
    ItemTreeRef self() const { return main->borrow(); }
    ItemTreeRc icon(std::size_t instance) const { return (*main)->icons.instances[instance]; }
    ItemTreeRc page() const { return (*main)->pages[0].instances[0]; }

    std::optional<MainRc> main = make_populated_main();
};

TEST_F(ItemTreeComponentTest, ItemReferencesPointIntoTheInstance) {
    EXPECT_EQ(table().get_item_ref(self(), 0).as_ptr(), &(*main)->window);
    // Nodes 5 and 8 belong to a sub-component stored inside main, so their references must point
    // into that nested field.
    EXPECT_EQ(table().get_item_ref(self(), 5).as_ptr(), &(*main)->settings_icon.root);
    EXPECT_EQ(table().get_item_ref(self(), 8).as_ptr(), &(*main)->settings_icon.touch);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments; the braced values further down need them for the same reason.
    EXPECT_EQ(table().get_item_ref(self(), 8).vtable(), (&static_vtable<ItemVTable, TestItem>));
    EXPECT_EQ(&cached_rendering_data(table().get_item_ref(self(), 3)),
              &(*main)->frame.cached_rendering_data);
    EXPECT_EQ(table().get_item_tree(self()).len, 14u);
}

TEST_F(ItemTreeComponentTest, GeometryComesFromTheClassOrIsEmpty) {
    EXPECT_EQ(ItemRc(page(), 4).geometry(), (LogicalRect{{0, 40}, {100, 10}}));
    EXPECT_TRUE(ItemRc(*main, 2).geometry().is_empty());
    // The empty answer must be the default rectangle exactly, not just one that counts as empty.
    EXPECT_EQ(ItemRc(*main, 2).geometry(), LogicalRect{});
}

TEST_F(ItemTreeComponentTest, LayoutInfoComesFromTheClassOrIsTheDefault) {
    const auto layout_info = [](const ItemTreeRc& component, Orientation orientation) {
        return component.vtable()->layout_info(component.borrow(), orientation);
    };
    EXPECT_EQ(layout_info(icon(0), Orientation::Horizontal).preferred, 36.0f);
    EXPECT_EQ(layout_info(icon(0), Orientation::Vertical).preferred, 12.0f);
    const LayoutInfo defaults = layout_info(*main, Orientation::Vertical);
    EXPECT_EQ(defaults.max, LAYOUT_UNBOUNDED);
    EXPECT_EQ(defaults.stretch, 1.0f);
    EXPECT_EQ(defaults.preferred, 0.0f);
}

TEST_F(ItemTreeComponentTest, DynamicNodesAnswerThroughTheirRepeater) {
    // The argument is a dynamic index, not a node index: 5 is the icon repeater with three
    // instances, 0 the shown page, and 4 a page without instances, whose range is empty.
    EXPECT_EQ(table().get_subtree_range(self(), 5), (IndexRange{0, 3}));
    EXPECT_EQ(table().get_subtree_range(self(), 0), (IndexRange{0, 1}));
    EXPECT_EQ(table().get_subtree_range(self(), 4), (IndexRange{0, 0}));

    ItemTreeWeak out;
    // The same out value is used for all three calls, so icon 1 stored here shows whether a later
    // call writes to it. Icons end at index 2, and the repeater with dynamic index 2 is empty.
    table().get_subtree(self(), 5, 1, out);
    EXPECT_TRUE(out == ItemTreeWeak(icon(1).downgrade()));
    // An index without an instance leaves the out value alone.
    table().get_subtree(self(), 5, 3, out);
    EXPECT_TRUE(out == ItemTreeWeak(icon(1).downgrade()));
    table().get_subtree(self(), 2, 0, out);
    EXPECT_TRUE(out == ItemTreeWeak(icon(1).downgrade()));
}

TEST_F(ItemTreeComponentTest, InstancesKnowTheirHostAndRow) {
    // The parent is recorded with the node index of the host, 6, and not with the repeater's
    // dynamic index, 5.
    EXPECT_EQ(parent_of(icon(2)), ItemWeak(main->downgrade(), 6));
    EXPECT_EQ(parent_of(page()), ItemWeak(main->downgrade(), 9));
    EXPECT_EQ(parent_of(*main), ItemWeak());

    EXPECT_EQ(icon(2).vtable()->subtree_index(icon(2).borrow()), 2u);
    EXPECT_EQ(table().subtree_index(self()), NO_SUBTREE_INDEX);
    // Being created by a repeater does not imply a row number: the page is instance 0 and still
    // reports none.
    EXPECT_EQ(page().vtable()->subtree_index(page().borrow()), NO_SUBTREE_INDEX);

    EXPECT_FALSE(table().embed_component(self(), ItemTreeWeak(), 0));
}

using ItemTreeComponentDeathTest = ItemTreeComponentTest;

TEST_F(ItemTreeComponentDeathTest, EmbeddingIntoAnInstanceIsNotImplemented) {
    EXPECT_DEATH(icon(0).vtable()->embed_component(icon(0).borrow(), ItemTreeWeak(), 0),
                 "^not yet implemented\n$");
}

TEST_F(ItemTreeComponentTest, EnsureInstantiatedReportsWhetherAnythingChanged) {
    // The populated tree already matches its wanted counts, so the first call has nothing to do;
    // the last call checks the same after a change.
    EXPECT_FALSE(ensure_item_tree_instantiated(*main));
    (*main)->pages[3].wanted = 1;
    EXPECT_TRUE(ensure_item_tree_instantiated(*main));
    EXPECT_EQ(item_name(ItemRc::new_root((*main)->pages[3].instances[0])), "main.12[0]:0");
    EXPECT_FALSE(ensure_item_tree_instantiated(*main));
}

TEST_F(ItemTreeComponentTest, RemovedInstanceIsNoLongerVisited) {
    (*main)->icons.wanted = 1;
    ensure_item_tree_instantiated(*main);
    int visited = 0;
    // Returning CONTINUE without a nested visit keeps the walk to one level, so the count is that
    // of instance roots, not of the items inside them.
    FnItemVisitor visitor([&](const ItemTreeRc&, std::uint32_t, ItemRef) {
        ++visited;
        return VisitChildrenResult::CONTINUE;
    });
    table().visit_children_item(self(), 4, TraversalOrder::Forward, visitor.as_ref());
    EXPECT_EQ(visited, 1);
}

TEST_F(ItemTreeComponentTest, InstancesReachTheWindowThroughTheSharedGlobals) {
    // The tree gets a plain pointer to this local adapter and lives on until TearDown, so the
    // pointer is cleared before the test ends.
    const Rc<WindowAdapter> window = testing::make_test_window_adapter();
    const ItemTreeRc row = (*main)->pages[0].instances[0]->rows.instances[1];
    EXPECT_EQ(window_adapter_of(row), nullptr);
    (*main)->adapter() = window.get();
    EXPECT_EQ(window_adapter_of(row), window.get());
    EXPECT_EQ(window_adapter_of(icon(0)), window.get());
    (*main)->adapter() = nullptr;
}

// A list whose rows come from a repeater over a model, in a tree that shares its window
// adapter through its globals: the adapter's renderer caches every item it is shown.
struct CachedRow {
    using Data = int;

    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<SharedWindowAdapter>> globals;
    TestItem root;
    TestItem label;
    Property<int> index;

    // The arguments are child count, first child, parent and item index. The root has one child,
    // starting at node 1; the label has none.
    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::item_node(0, 2, 0, 1),
    };
    // The position in this array is the item index named by the nodes, so both must keep the same
    // order.
    static constexpr auto item_array() {
        return std::array{KORVA_ITEM(CachedRow, root), KORVA_ITEM(CachedRow, label)};
    }
    // Only the row number is kept, for subtree_index to report; the model's value is ignored.
    void update(std::uint32_t row, const int&) { index.set(static_cast<int>(row)); }
    std::uint32_t subtree_index() const { return static_cast<std::uint32_t>(index.get()); }
};

struct CachedList {
    ItemTreeWeak self_weak;
    std::optional<Rc<SharedWindowAdapter>> globals;
    TestItem root;
    Repeater<CachedRow> rows;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0),
        ItemTreeNode::dynamic_node(0, 0),
    };
    static constexpr auto item_array() { return std::array{KORVA_ITEM(CachedList, root)}; }
    // Positions in the tuple correspond to dynamic indices, so rows answers for the node declared
    // with index 0.
    auto dynamic_nodes() { return std::tie(rows); }
};

// Items that had been deinitialised when the renderer was told to free them.
int deinitialised_when_freed = 0;

TEST(ItemTreeComponentWindowTest, InstancesDestroyedWithTheirOwnerLeaveTheWindow) {
    const Rc<WindowAdapter> window = testing::make_test_window_adapter();
    testing::TestRenderer& renderer = testing::test_renderer(window);
    renderer.inspect_freed = [](const void* base, std::span<const VOffset<ItemVTable>> items) {
        for (const VOffset<ItemVTable>& entry : items) {
            // An entry is an offset, turned into an item address by the component's base. The cast
            // holds because the list and its rows contain nothing but TestItem items.
            deinitialised_when_freed +=
                static_cast<const TestItem*>(entry.apply(base).as_ptr())->deinit_calls;
        }
    };
    {
        const VRc<ItemTreeVTable, CachedList> list = make_root_component<CachedList>();
        // The list owns its globals, so they refer back to it weakly; a strong reference would
        // form a cycle and neither would be freed.
        list->globals = Rc<SharedWindowAdapter>::make(ItemTreeWeak(list.downgrade()));
        (*list->globals)->attach(window);
        list->rows.model().set(ModelRc<int>::from_array(std::array{10, 20, 30}));
        ensure_item_tree_instantiated(list);
        ASSERT_EQ(list->rows.instances_vec().size(), 3u);
        renderer.cache_item(ItemRc(list, 0));
        for (const VRc<ItemTreeVTable, CachedRow>& row : list->rows.instances_vec()) {
            renderer.cache_item(ItemRc(row, 0));
            renderer.cache_item(ItemRc(row, 1));
        }
        // One item of the list plus two in each of the three rows.
        EXPECT_EQ(renderer.cached_items.size(), 7u);
        // Reset just before the scope ends, so the totals below count only what the list's
        // destruction causes: four components and seven items, each already deinitialised once.
        // The window is declared outside the scope and is still there to be asked.
        renderer.freed_components = 0;
        deinitialised_when_freed = 0;
    }
    // The list and each row were unregistered, their items deinitialised and forgotten.
    EXPECT_EQ(renderer.freed_components, 4);
    EXPECT_EQ(deinitialised_when_freed, 7);
    EXPECT_TRUE(renderer.cached_items.empty());
    EXPECT_EQ(TestItem::alive, 0);
}
TEST_F(ItemTreeComponentTest, SubComponentMapsItsLocalNodesIntoTheTree) {
    const SubComponentLink<testing::IconShape>& link = (*main)->settings_icon.link;
    EXPECT_EQ(link.tree_index(), 5u);
    EXPECT_EQ(link.tree_index_of_first_child(), 7u);
    // Local node 0 is the sub-component's root and maps to node 5. Its other nodes lie elsewhere
    // in the tree, counted from the first child: local 2 gives 7 + 2 - 1 = 8.
    EXPECT_EQ(link.node_index(0), 5u);
    EXPECT_EQ(link.node_index(1), 7u);
    EXPECT_EQ(link.node_index(2), 8u);
    EXPECT_TRUE(link.origin_rc() == *main);
    EXPECT_EQ(link.self_rc().get(), &(*main)->settings_icon);
    EXPECT_EQ(item_name(link.item_rc(2)), "main:8");
    EXPECT_EQ(link.item_rc(2).borrow().as_ptr(), &(*main)->settings_icon.touch);
}

TEST_F(ItemTreeComponentDeathTest, SubComponentWithoutItsComponentIsFatal) {
    const SubComponentLink<testing::IconShape> unset;
    EXPECT_DEATH(unset.origin_rc(), "^called `Option::unwrap\\(\\)` on a `None` value\n$");
}

TEST_F(ItemTreeComponentDeathTest, MisusedIndicesAreFatal) {
    EXPECT_DEATH(table().get_item_ref(self(), 6), "^get_item_ref called on dynamic tree\n$");
    EXPECT_DEATH(table().get_item_ref(self(), 14),
                 "^index out of bounds: the len is 14 but the index is 14\n$");
    // Main has six dynamic nodes, so 5 is the last valid dynamic index and 6 the first that is
    // refused.
    EXPECT_DEATH(table().get_subtree_range(self(), 6), "^invalid dyn_index 6\n$");
    ItemTreeWeak out;
    EXPECT_DEATH(table().get_subtree(self(), 17, 0, out), "^invalid dyn_index 17\n$");
    // A component without dynamic nodes has no dynamic index at all.
    EXPECT_DEATH(icon(0).vtable()->get_subtree_range(icon(0).borrow(), 0),
                 "^invalid dyn_index 0\n$");
}

} // namespace
} // namespace korva
