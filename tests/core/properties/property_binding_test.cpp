/*
 * Tests bindings that compute from a reference-counted component while holding just a weak handle
 * to it. Two forms are covered: a type-erased function with a context pointer, and a callable that
 * receives the strong handle. While the component lives, the bindings follow its property; once it
 * is gone, evaluation yields the default value and the binding stays installed. Each
 * destroyed-component test has a separate property to trigger the re-evaluation.
 */
#include "core/properties/property_binding.h"
#include "support/test_component.h"

#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

using testing::TestVTable;

// A component with one property of its own, built in place by its handle.
struct Panel {
    int value = 0;
    Property<int> level;
};

using PanelRc = VRc<TestVTable, Panel>;
using LevelFn = ErasedWeakFn<TestVTable, int()>;
using FlagFn = ErasedWeakFn<TestVTable, bool()>;

TEST(PropertyBindingTest, ErasedBindingComputesFromItsComponent) {
    // The optional holds the strong handle, so resetting it in the tests below destroys the
    // component at a chosen moment. Bindings get downgraded handles and do not keep it alive.
    std::optional<PanelRc> panel = PanelRc::make();
    Property<int> doubled;
    set_property_binding_impl(
        doubled, LevelFn::bind<[](Panel& self) { return self.level.get() * 2; }>(panel->downgrade(),
                                                                                 panel->get()));
    (*panel)->level.set(4);
    EXPECT_EQ(doubled.get(), 8);
    (*panel)->level.set(5);
    EXPECT_EQ(doubled.get(), 10);
}

// The bindings also read a property outside the component, so that they are evaluated again
// after the component is gone.
TEST(PropertyBindingTest, BindingOfADestroyedComponentYieldsTheDefaultAndStays) {
    Property<int> trigger(1);
    std::optional<PanelRc> panel = PanelRc::make();
    Property<int> number;
    Property<bool> flag;
    // The context lives on the stack and holds a raw Panel pointer that dangles after the reset.
    // The function must therefore not be called once the weak handle is dead.
    struct Context {
        Panel* panel;
        Property<int>* trigger;
    } context{panel->get(), &trigger};
    set_property_binding_impl(
        number, LevelFn::bind<[](Context& c) { return c.trigger->get() + c.panel->level.get(); }>(
                    panel->downgrade(), &context));
    set_property_binding_impl(flag, FlagFn::bind<[](Context& c) { return (c.trigger->get() > 0); }>(
                                        panel->downgrade(), &context));
    EXPECT_EQ(number.get(), 1);
    EXPECT_TRUE(flag.get());

    // With trigger at 2, calling the functions would give at least 2 and true if the panel's level
    // were still readable. The expected 0 and false show that the defaults were used instead.
    panel.reset();
    trigger.set(2);
    EXPECT_EQ(number.get(), 0);
    EXPECT_FALSE(flag.get());
    EXPECT_TRUE(number.handle().has_binding());
    EXPECT_TRUE(flag.handle().has_binding());
}

TEST(PropertyBindingTest, GlobalBindingGivesTheDefaultWithoutComponentOrValue) {
    std::optional<PanelRc> panel = PanelRc::make();
    (*panel)->level.set(6);
    Property<int> level;
    Property<int> level_if_even;
    set_property_binding(level, panel->downgrade(),
                         [](const PanelRc& self) { return self->level.get(); });
    set_property_binding(level_if_even, panel->downgrade(),
                         [](const PanelRc& self) -> std::optional<int> {
                             // An even value passes through, 6 giving 6. An odd one such as 7
                             // returns no value, and the property falls back to the default 0
                             // instead of keeping its earlier 6.
                             const int value = self->level.get();
                             return value % 2 == 0 ? std::optional<int>(value) : std::nullopt;
                         });
    EXPECT_EQ(level.get(), 6);
    EXPECT_EQ(level_if_even.get(), 6);
    (*panel)->level.set(7);
    EXPECT_EQ(level.get(), 7);
    EXPECT_EQ(level_if_even.get(), 0);

    Property<void> rerun;
    Property<int> level_on_demand;
    set_property_binding(level_on_demand, panel->downgrade(), [&rerun](const PanelRc& self) {
        // Read before the level so that the binding depends on something that survives the panel.
        rerun.get();
        return self->level.get();
    });
    EXPECT_EQ(level_on_demand.get(), 7);
    panel.reset();
    // Makes the next read evaluate again. The handle can no longer be upgraded, so the stored 7
    // gives way to 0.
    rerun.mark_dirty();
    EXPECT_EQ(level_on_demand.get(), 0);
}

} // namespace
} // namespace korva
