/*
 * Checks bindings that turn a computed state index into a StateInfo: the current index, the one
 * before it and the time of the change. A change of input records the tick, and the next read
 * evaluates the index and compares it with the stored one. If they differ, the recorded tick
 * becomes the change time; if not, the record is dropped. The tests vary the order of input
 * changes, clock moves and reads, and cover the type-erased form bound to a component.
 */
#include "core/animations/state_binding.h"
#include "support/animation_clock.h"
#include "support/test_component.h"

#include <gtest/gtest.h>
#include <optional>

namespace korva {
namespace {

class StateBindingTest : public ::testing::Test {
protected:
    testing::AnimationClock clock;
};

TEST_F(StateBindingTest, ChangeTimeIsWhenTheInputFirstChanged) {
    Property<int> input(0);
    Property<StateInfo> state;
    set_state_binding(state, [&] { return input.get(); });
    // Index 0 equals that of a default StateInfo, so this read counts as no change, and it makes
    // the state depend on the input.
    EXPECT_EQ(state.get(), (StateInfo{0, 0, 0}));

    clock.at(10);
    input.set(1);
    clock.at(15);
    input.set(2);
    clock.at(20);
    // The change at 15 finds the state already marked and keeps the earlier tick, 10. Index 1 was
    // not read in between, so the previous state is 0.
    EXPECT_EQ(state.get(), (StateInfo{2, 0, clock.instant(10)}));
}

TEST_F(StateBindingTest, UnchangedIndexKeepsPreviousStateAndChangeTime) {
    Property<int> input(0);
    Property<StateInfo> state;
    set_state_binding(state, [&] { return input.get(); });
    clock.at(10);
    input.set(1);
    EXPECT_EQ(state.get(), (StateInfo{1, 0, clock.instant(10)}));

    clock.at(30);
    // The input leaves 1 and returns before the next read, so a change is marked at 30 but the
    // index turns out the same.
    input.set(4);
    input.set(1);
    clock.at(40);
    EXPECT_EQ(state.get(), (StateInfo{1, 0, clock.instant(10)}));
    EXPECT_FALSE(state.is_dirty());

    clock.at(50);
    input.set(3);
    // A mark left over from 30 would show up here as the change time.
    EXPECT_EQ(state.get(), (StateInfo{3, 1, clock.instant(50)}))
        << "the mark of the settled change was used up";
}

TEST_F(StateBindingTest, WithoutARecordedChangeTheReadTickIsUsed) {
    Property<StateInfo> state;
    clock.at(25);
    set_state_binding(state, [] { return 2; });
    clock.at(35);
    // The index goes from the default 0 to 2 without any input having changed, so neither the
    // binding's creation at 25 nor a mark supplies the time.
    EXPECT_EQ(state.get(), (StateInfo{2, 0, clock.instant(35)}));
}

TEST_F(StateBindingTest, TheClockDoesNotMarkAStateTakenAtARead) {
    Property<StateInfo> state;
    set_state_binding(state, [] { return 2; });
    clock.at(35);
    EXPECT_EQ(state.get(), (StateInfo{2, 0, clock.instant(35)}));
    // Reading the tick must not make the state depend on the clock, or each tick would mark it
    // dirty.
    clock.at(50);
    EXPECT_FALSE(state.is_dirty()) << "the change time is taken once";
    EXPECT_EQ(state.get(), (StateInfo{2, 0, clock.instant(35)}));
}

struct Switch {
    int value = 0;
    Property<int> position;
};

using SwitchRc = VRc<testing::TestVTable, Switch>;
using StateFn = ErasedWeakFn<testing::TestVTable, std::int32_t()>;

TEST_F(StateBindingTest, ErasedStateBindingFollowsItsComponent) {
    std::optional<SwitchRc> component = SwitchRc::make();
    Property<StateInfo> state;
    set_property_state_binding_impl(state,
                                    StateFn::bind<[](Switch& self) { return self.position.get(); }>(
                                        component->downgrade(), component->get()));
    clock.at(5);
    (*component)->position.set(2);
    // This is the first read, so the previous state 0 is the default one.
    EXPECT_EQ(state.get(), (StateInfo{2, 0, clock.instant(5)}));
}

// The callable reads a trigger that outlives the component. The first read registers that
// dependency, so setting the trigger after the reset forces an evaluation, which finds the
// component gone.
TEST(StateBindingDeathTest, StateBindingOfADroppedComponentIsFatal) {
    EXPECT_DEATH(
        {
            Property<int> trigger(0);
            std::optional<SwitchRc> component = SwitchRc::make();
            struct Context {
                Property<int>* trigger;
            } context{&trigger};
            Property<StateInfo> state;
            set_property_state_binding_impl(
                state, StateFn::bind<[](Context& c) { return c.trigger->get(); }>(
                           component->downgrade(), &context));
            (void)state.get();
            component.reset();
            trigger.set(1);
            (void)state.get();
        },
        "^binding evaluated on dropped component\n$");
}

} // namespace
} // namespace korva
