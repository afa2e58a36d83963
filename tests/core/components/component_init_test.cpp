/*
 * Runs a small component through ComponentInit, which connects member functions to properties,
 * callbacks and change trackers. make_root_component builds the component and has its setup do the
 * connecting; the tests then change count and watch the results through the other members.
 * Connections reach the component through its weak handle, so they do not keep it alive. Animation
 * and state tests also depend on the clock they set by hand.
 */
#include "core/components/component_init.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "support/animation_clock.h"

#include <array>
#include <gtest/gtest.h>

namespace korva {
namespace {

// A component whose init installs one of each kind.
struct Counter {
    ItemTreeWeak self_weak;
    Empty root;
    Property<std::int32_t> count;
    Property<std::int32_t> doubled;
    Property<float> width;
    Property<StateInfo> state;
    Property<std::int32_t> limit;
    Callback<std::tuple<std::int32_t, std::int32_t>, std::int32_t> add;
    Callback<std::tuple<std::int32_t>> reset;
    ChangeTracker count_tracker;
    // A value that no test sets, so a notification is distinguishable from the initial state.
    std::int32_t last_seen = -1;
    int notifications = 0;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(Counter, root)}; }

    // Installs everything on this instance through self_weak, which must therefore already refer
    // to the component's block when setup runs.
    void setup(const VRc<ItemTreeVTable, Counter>&) {
        const ComponentInit<Counter> install(self_weak, *this);
        install.bind<&Counter::twice>(doubled);
        install.bind_animated<&Counter::target_width, &Counter::width_animation>(width);
        install.bind_state<&Counter::current_state>(state);
        install.handle<&Counter::sum>(add);
        install.handle<&Counter::reset_all>(reset);
        install.track<&Counter::watched, &Counter::count_changed>(count_tracker);
        install.set(limit, 5);
        // Must follow the set above: changing a property after it is marked constant ends the
        // process.
        install.mark_constant(limit);
    }

    std::int32_t twice() const { return count.get() * 2; }
    // The goal of the animation, not the value shown: a count of 1 gives a target of 10, which
    // width reaches over the duration below.
    float target_width() const { return static_cast<float>(count.get()) * 10.0f; }
    AnimationDetails width_animation() const {
        return {PropertyAnimation{.duration = 100}, std::nullopt};
    }
    // Switches from 0 to 1 when count reaches limit, which setup fixes at 5.
    std::int32_t current_state() const { return count.get() >= limit.get() ? 1 : 0; }
    std::int32_t sum(std::int32_t a, std::int32_t b) const { return a + b + count.get(); }
    // A handler that takes the argument tuple whole.
    void reset_all(const std::tuple<std::int32_t>& arguments) { count.set(std::get<0>(arguments)); }
    std::int32_t watched() const { return count.get(); }
    void count_changed(std::int32_t value) {
        last_seen = value;
        ++notifications;
    }
};

using CounterRc = VRc<ItemTreeVTable, Counter>;

TEST(ComponentInitTest, BindingsComputeFromTheClass) {
    const CounterRc counter = make_root_component<Counter>();
    counter->count.set(3);
    EXPECT_EQ(counter->doubled.get(), 6);
    counter->count.set(4);
    EXPECT_EQ(counter->doubled.get(), 8);
}

// outside lives longer than the component whose function it is bound to. With count at 3 the
// binding would give 6, but the weak handle can no longer be upgraded, so the read yields 0.
TEST(ComponentInitTest, ABindingOfAComponentThatIsGoneYieldsTheDefault) {
    Property<std::int32_t> outside;
    {
        const CounterRc counter = make_root_component<Counter>();
        counter->count.set(3);
        const ComponentInit<Counter> install(counter->self_weak, *counter);
        install.bind<&Counter::twice>(outside);
    }
    EXPECT_EQ(outside.get(), 0);
}

TEST(ComponentInitTest, HandlersTakeTheArgumentsUnpackedOrAsTheirTuple) {
    const CounterRc counter = make_root_component<Counter>();
    counter->count.set(1);
    // The pair is unpacked into a and b, and count adds the 1 set above: 2 + 3 + 1.
    EXPECT_EQ(counter->add.call({2, 3}), 6);
    counter->reset.call(std::tuple<std::int32_t>(9));
    EXPECT_EQ(counter->count.get(), 9);
}

TEST(ComponentInitTest, TrackersNotifyAfterTheValueChanged) {
    const CounterRc counter = make_root_component<Counter>();
    counter->count.set(7);
    // Setting the property only makes the change pending; the handler waits for
    // run_change_handlers.
    EXPECT_EQ(counter->notifications, 0);
    run_change_handlers();
    EXPECT_EQ(counter->last_seen, 7);
    // A second run with no change in between must not notify again, so the total stays at 1.
    run_change_handlers();
    EXPECT_EQ(counter->notifications, 1);
}

TEST(ComponentInitTest, AnimatedBindingsMoveTowardsTheirTarget) {
    // Declared before the component, so it is destroyed after it.
    const testing::AnimationClock clock;
    const CounterRc counter = make_root_component<Counter>();
    EXPECT_EQ(counter->width.get(), 0.0f);
    counter->count.set(1);
    // The target is now 10, but no time has passed, so the value has not left 0. It must then lie
    // strictly between the two at 50 and be exactly 10 at 100, the full duration.
    EXPECT_EQ(counter->width.get(), 0.0f);
    clock.at(50);
    const float halfway = counter->width.get();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 10.0f);
    clock.at(100);
    EXPECT_EQ(counter->width.get(), 10.0f);
}

TEST(ComponentInitTest, StateBindingsRecordTheStateChange) {
    const testing::AnimationClock clock;
    const CounterRc counter = make_root_component<Counter>();
    // This first read settles state 0, so the later change has a previous state to record.
    EXPECT_EQ(counter->state.get().current_state, 0);
    // Moves the clock before the change, so that change_time can be told from the start time.
    clock.at(20);
    counter->count.set(5);
    const StateInfo info = counter->state.get();
    EXPECT_EQ(info.current_state, 1);
    EXPECT_EQ(info.previous_state, 0);
    EXPECT_EQ(info.change_time, clock.instant(20));
}

TEST(ComponentInitDeathTest, ConstantsCannotChangeOnceMarked) {
    const CounterRc counter = make_root_component<Counter>();
    EXPECT_EQ(counter->limit.get(), 5);
    EXPECT_DEATH(counter->limit.set(6), "Constant property being changed");
}

} // namespace
} // namespace korva
