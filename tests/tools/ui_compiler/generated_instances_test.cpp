// A component as the instance of a repeated and of a conditional element (gauges.kui): the
// instance class is the component itself, laid out as a hand-written instance would be, with
// the properties its row binds read where the component reads them.
#include "core/animations/state_binding.h"
#include "core/item_tree/item_rc.h"
#include "core/item_tree/repeated_item_tree.h"
#include "core/items/rectangle.h"
#include "core/items/touch_area.h"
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
    ItemTreeWeak self_weak;
    ItemWeak parent;
    RepeatedRow<generated::Level> repeated;
    std::optional<Rc<generated::SharedGlobals>> globals;
    Rectangle root;
    Rectangle face;
    TouchArea touch;
    Property<std::int32_t> taps;
    Property<StateInfo> state;
};

TEST(GeneratedInstanceTest, TheInstanceIsTheComponentItself) {
    EXPECT_EQ(sizeof(generated::GaugeHostGauges), sizeof(HandWrittenGauge));
    EXPECT_EQ(offsetof(generated::GaugeHostGauges, root), offsetof(HandWrittenGauge, root));
    EXPECT_EQ(generated::GaugeHostGauges::item_array().size(), 3u);
    EXPECT_EQ(sizeof(generated::GaugeHostSingle),
              sizeof(HandWrittenGauge) - sizeof(RepeatedRow<generated::Level>));
}

TEST(GeneratedInstanceTest, RowsBindTheComponentsProperties) {
    testing::use_page_area_windows();
    const generated::GaugeHost host = generated::GaugeHost::create().unwrap();
    const generated::GaugeHostInner& inner = *host.component();
    WindowInner& window = (*inner.globals)->window_adapter_impl().unwrap()->window().inner();
    window.ensure_tree_instantiated();
    ASSERT_EQ(inner.gauges.instances_vec().size(), 2u);
    const auto gauge = [&inner](std::uint32_t row) { return *inner.gauges.instance_at(row); };

    struct Expected {
        LogicalRect place;
        float face_width;
        Color face;
        std::int32_t state;
    };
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
        EXPECT_EQ(gauge(row)->taps.get(), static_cast<std::int32_t>(row));
    }

    // A tap counts in the instance's own property.
    gauge(1)->touch.clicked.call(std::tuple<>());
    EXPECT_EQ(gauge(1)->taps.get(), 2);

    // A new row is read where the gauge reads it, its state too.
    const std::array<generated::Level, 1> full{
        generated::Level{.amount = 1, .tint = Color::from_argb_encoded(0xff0000ff)}};
    const_cast<generated::GaugeHostInner&>(inner).levels.set(
        ModelRc<generated::Level>::from_array(full));
    window.ensure_tree_instantiated();
    ASSERT_EQ(inner.gauges.instances_vec().size(), 1u);
    EXPECT_EQ(ItemRc(ItemTreeRc(gauge(0)), 1).geometry().size.width, 100);
    EXPECT_EQ(gauge(0)->state.get().current_state, 1);
}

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
    EXPECT_EQ(ItemRc(instance, 1).geometry().size.width, 12.5f);
    EXPECT_EQ((*single)->face.background.get(), Brush(Color::from_argb_encoded(0xff0000ff)));
    EXPECT_EQ((*single)->state.get().current_state, 0);
    EXPECT_EQ((*single)->taps.get(), 0);

    const_cast<generated::GaugeHostInner&>(inner).shown.set(false);
    window.ensure_tree_instantiated();
    EXPECT_FALSE(inner.single.instance_at(0).has_value());
}

} // namespace
} // namespace korva
