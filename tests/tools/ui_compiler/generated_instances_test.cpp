// A component as the instance of a repeated and of a conditional element (gauges.kui): the
// instance class is the component itself, laid out as a hand-written instance would be, with
// the properties its row binds read where the component reads them.
#include "core/animations/state_binding.h"
#include "core/components/root_component.h"
#include "core/item_tree/conditional.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/item_tree_node.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/item_tree/repeater.h"
#include "core/items/empty.h"
#include "core/items/rectangle.h"
#include "core/items/touch_area.h"
#include "core/layout/layout_cache.h"
#include "core/models/model_rc.h"
#include "core/properties/property.h"
#include "gauges.h"
#include "icon_column.h"
#include "support/page_host.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

// What a hand-written gauge instance holds: its place in the tree, its row, its items, and the
// properties it keeps of its own (the tap count, which a tap assigns, and its state).
struct HandWrittenGauge {
    // This struct is never instantiated; only its size and the offset of root are used. The order
    // of the members counts, as it decides the padding and what lies before root.
    ItemTreeWeak self_weak;
    ItemWeak parent;
    // Only an instance of a repeater has a row. The conditional gauge lacks this member, and the
    // size test subtracts it.
    RepeatedRow<generated::Level> repeated;
    std::optional<Rc<generated::SharedGlobals>> globals;
    Rectangle root;
    Rectangle face;
    TouchArea touch;
    Property<std::int32_t> taps;
    Property<StateInfo> state;
};

// A hand-written shelf instance: its items, the repeater of its gauges, the layout's cache
// and the model its user binds.
struct HandWrittenShelf {
    // Holds no RepeatedRow, unlike the gauge above, as its size is compared with an instance that
    // has no row.
    ItemTreeWeak self_weak;
    ItemWeak parent;
    std::optional<Rc<generated::SharedGlobals>> globals;
    Empty root;
    Repeater<generated::GaugeHostShelfItems> items;
    Property<ModelRc<generated::Level>> levels;
    Property<SharedVector<float>> root_layout_cache;
};

// Equal sizes show that no extra member is kept, for instance a copy of a value that could be read
// from the row. The equal offset of root shows that what precedes the items takes the same room
// too.
TEST(GeneratedInstanceTest, TheInstanceIsTheComponentItself) {
    EXPECT_EQ(sizeof(generated::GaugeHostGauges), sizeof(HandWrittenGauge));
    EXPECT_EQ(offsetof(generated::GaugeHostGauges, root), offsetof(HandWrittenGauge, root));
    // The three items are root, face and touch.
    EXPECT_EQ(generated::GaugeHostGauges::item_array().size(), 3u);
    // The conditional gauge is the repeated one without its row, so its size is the difference of
    // the two.
    EXPECT_EQ(sizeof(generated::GaugeHostSingle),
              sizeof(HandWrittenGauge) - sizeof(RepeatedRow<generated::Level>));
    EXPECT_EQ(sizeof(generated::GaugeHostShelf), sizeof(HandWrittenShelf));
}

// Looks through two levels of instances: the shelf inside the host, and the gauges inside the
// shelf's own repeater.
TEST(GeneratedInstanceTest, AnInstancesOwnRepeatedElementsAreItsOwn) {
    testing::use_page_area_windows();
    const generated::GaugeHost host = generated::GaugeHost::create().unwrap();
    const generated::GaugeHostInner& inner = *host.component();
    WindowInner& window = (*inner.globals)->window_adapter_impl().unwrap()->window().inner();
    // No instance exists until the tree is instantiated, so this comes before the first
    // instance_at().
    window.ensure_tree_instantiated();
    const std::optional<VRc<ItemTreeVTable, generated::GaugeHostShelf>> shelf =
        inner.shelf.instance_at(0);
    ASSERT_TRUE(shelf.has_value());
    EXPECT_EQ(ItemRc(ItemTreeRc(*shelf), 0).geometry(), (LogicalRect{{0, 100}, {80, 30}}));
    ASSERT_EQ((*shelf)->items.instances_vec().size(), 2u);
    const VRc<ItemTreeVTable, generated::GaugeHostShelfItems> second =
        *(*shelf)->items.instance_at(1);
    // Two gauges of equal width with a gap of 2 fill the shelf's 80: (80 - 2) / 2 = 39 each, and
    // the second starts at 39 + 2 = 41.
    EXPECT_EQ(ItemRc(ItemTreeRc(second), 0).geometry(), (LogicalRect{{41, 0}, {39, 20}}));
    // The face is as wide as the gauge itself, which is a full level and goes with state 1 below.
    EXPECT_EQ(ItemRc(ItemTreeRc(second), 1).geometry().size.width, 39);
    EXPECT_EQ(second->face.background.get(), Brush(Color::from_argb_encoded(0xffffffff)));
    EXPECT_EQ(second->state.get().current_state, 1);
}

// Follows the rows through three stages: as the host first gives them, after a tap on one gauge,
// and after the model is replaced by a shorter one.
TEST(GeneratedInstanceTest, RowsBindTheComponentsProperties) {
    testing::use_page_area_windows();
    const generated::GaugeHost host = generated::GaugeHost::create().unwrap();
    const generated::GaugeHostInner& inner = *host.component();
    WindowInner& window = (*inner.globals)->window_adapter_impl().unwrap()->window().inner();
    window.ensure_tree_instantiated();
    ASSERT_EQ(inner.gauges.instances_vec().size(), 2u);
    // Asks the repeater anew on each call, so after the model has changed it returns the instance
    // that is current then.
    const auto gauge = [&inner](std::uint32_t row) { return *inner.gauges.instance_at(row); };

    struct Expected {
        LogicalRect place;
        float face_width;
        Color face;
        std::int32_t state;
    };
    // The face takes its share of the gauge's 100: 50 for the first row and 100 for the full
    // second one, which is also in the other state and colour. The second gauge lies 24 down, its
    // height of 20 and a gap of 4.
    const Expected rows[] = {
        {{{0, 0}, {100, 20}}, 50, Color::from_argb_encoded(0xffff0000), 0},
        {{{0, 24}, {100, 20}}, 100, Color::from_argb_encoded(0xffffffff), 1},
    };
    for (std::uint32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const ItemTreeRc instance(gauge(row));
        EXPECT_EQ(ItemRc(instance, 0).geometry(), rows[row].place);
        EXPECT_EQ(ItemRc(instance, 1).geometry().size.width, rows[row].face_width);
        EXPECT_EQ(gauge(row)->face.background.get(), Brush(rows[row].face));
        EXPECT_EQ(gauge(row)->state.get().current_state, rows[row].state);
        // The tap count starts at the row's index, so the gauges begin with 0 and 1.
        EXPECT_EQ(gauge(row)->taps.get(), static_cast<std::int32_t>(row));
    }

    // A tap counts in the instance's own property.
    gauge(1)->touch.clicked.call(std::tuple<>());
    // The second gauge started at 1, and one tap makes it 2.
    EXPECT_EQ(gauge(1)->taps.get(), 2);

    // A new row is read where the gauge reads it, its state too.
    const std::array<generated::Level, 1> full{
        generated::Level{.amount = 1, .tint = Color::from_argb_encoded(0xff0000ff)}};
    // The host is only reachable as const here, while its model has to be replaced.
    const_cast<generated::GaugeHostInner&>(inner).levels.set(
        ModelRc<generated::Level>::from_array(full));
    // Setting the model alone does not remove an instance; the repeater goes from two gauges to
    // one when the tree is instantiated again.
    window.ensure_tree_instantiated();
    ASSERT_EQ(inner.gauges.instances_vec().size(), 1u);
    // Row 0 had a width of 50 and state 0 before. An amount of 1 gives 1 x 100 = 100 and state 1,
    // so both were worked out again from the new row.
    EXPECT_EQ(ItemRc(ItemTreeRc(gauge(0)), 1).geometry().size.width, 100);
    EXPECT_EQ(gauge(0)->state.get().current_state, 1);
}

// Covers both sides of the condition: the instance is there with its values while shown is true,
// and gone once it is false.
TEST(GeneratedInstanceTest, AConditionalComponentIsItsOwnInstance) {
    testing::use_page_area_windows();
    const generated::GaugeHost host = generated::GaugeHost::create().unwrap();
    const generated::GaugeHostInner& inner = *host.component();
    WindowInner& window = (*inner.globals)->window_adapter_impl().unwrap()->window().inner();
    window.ensure_tree_instantiated();
    const std::optional<VRc<ItemTreeVTable, generated::GaugeHostSingle>> single =
        inner.single.instance_at(0);
    ASSERT_TRUE(single.has_value());
    const ItemTreeRc instance(*single);
    EXPECT_EQ(ItemRc(instance, 0).geometry(), (LogicalRect{{0, 60}, {50, 20}}));
    // A quarter of the gauge's width: 50 x 0.25 = 12.5.
    EXPECT_EQ(ItemRc(instance, 1).geometry().size.width, 12.5f);
    EXPECT_EQ((*single)->face.background.get(), Brush(Color::from_argb_encoded(0xff0000ff)));
    EXPECT_EQ((*single)->state.get().current_state, 0);
    EXPECT_EQ((*single)->taps.get(), 0);

    const_cast<generated::GaugeHostInner&>(inner).shown.set(false);
    window.ensure_tree_instantiated();
    // The local single still holds a reference to the old instance, so the conditional itself is
    // asked again.
    EXPECT_FALSE(inner.single.instance_at(0).has_value());
}

// A holder written in C++ that shows the rack in an item 120 x 80.
struct RackHolder {
    // The rack is dynamic tree 0 below node 0. As in any such holder, the indices in item_tree
    // must match the order in item_array and dynamic_nodes.
    ItemTreeWeak self_weak;
    std::optional<Rc<generated::SharedGlobals>> globals;
    Rectangle area;
    Conditional<generated::Rack> rack;

    static constexpr ItemTreeNode item_tree[] = {
        ItemTreeNode::item_node(1, 1, 0, 0), // 0 area
        ItemTreeNode::dynamic_node(0, 0),    // 1 the rack
    };
    static constexpr auto item_array() { return std::array{KORVA_ITEM(RackHolder, area)}; }
    auto dynamic_nodes() { return std::tie(rack); }

    static Rc<generated::SharedGlobals> make_globals(ItemTreeWeak root) {
        return generated::SharedGlobals::make(std::move(root));
    }
    // Only switches the condition on; the rack is created when the window's tree is instantiated.
    void init(const VRc<ItemTreeVTable, RackHolder>&) { rack.model.set(true); }
    LogicalRect item_geometry(std::uint32_t index) const {
        return index == 0 ? LogicalRect{{0, 0}, {120, 80}} : LogicalRect{};
    }
};

// The rack takes the holder's full width of 120 but only 40 of its height of 80: two gauges of 20
// each without a gap, the second starting at 20.
TEST(GeneratedInstanceTest, AnInstanceComponentIsTheClassOfAHandWrittenHoldersInstances) {
    testing::use_page_area_windows();
    const VRc<ItemTreeVTable, RackHolder> holder = new_root_component<RackHolder>().unwrap();
    (*holder->globals)->window_adapter_impl().unwrap()->window().inner().ensure_tree_instantiated();
    const std::optional<VRc<ItemTreeVTable, generated::Rack>> rack = holder->rack.instance_at(0);
    ASSERT_TRUE(rack.has_value());
    EXPECT_EQ(ItemRc(ItemTreeRc(*rack), 0).geometry(), (LogicalRect{{0, 0}, {120, 40}}));
    ASSERT_EQ((*rack)->rack_gauges.instances_vec().size(), 2u);
    const VRc<ItemTreeVTable, generated::RackRackGauges> second =
        *(*rack)->rack_gauges.instance_at(1);
    EXPECT_EQ(ItemRc(ItemTreeRc(second), 0).geometry(), (LogicalRect{{0, 20}, {120, 20}}));
    // As wide as the gauge, so this row is a full one.
    EXPECT_EQ(ItemRc(ItemTreeRc(second), 1).geometry().size.width, 120);
}

} // namespace
} // namespace korva
