#include "core/components/declared_timer.h"
#include "core/item_tree/item_tree_component.h"
#include "core/items/empty.h"
#include "core/platform/korva_context.h"
#include "support/test_platform.h"

#include <array>
#include <gtest/gtest.h>

namespace korva {
namespace {

// A component that declares one timer, blinking while `on`, every `period` milliseconds.
struct Blinker {
    ItemTreeWeak self_weak;
    Empty root;
    Property<bool> on;
    Property<std::int64_t> period{250};
    DeclaredTimer blink;
    int blinks = 0;
    // Counts every blink of every blinker, also once the blinker is gone.
    static inline int all_blinks = 0;

    static constexpr ItemTreeNode item_tree[] = {ItemTreeNode::item_node(0, 1, 0, 0)};
    static constexpr auto item_array() { return std::array{KORVA_ITEM(Blinker, root)}; }

    void setup(const VRc<ItemTreeVTable, Blinker>&) {
        blink.running.set_binding([this] { return on.get(); });
        blink.interval.set_binding([this] { return period.get(); });
        blink.triggered.set_handler([this](const std::tuple<>&) {
            ++blinks;
            ++all_blinks;
        });
        // What the class's init() does: trackers first, then one update.
        blink.track(self_weak);
        update_timers();
    }
    void update_timers() { blink.update(); }
};

class DeclaredTimerTest : public ::testing::Test {
protected:
    // One pass of the event loop at the clock's new time.
    void advance_by(std::uint64_t millis) {
        now += millis;
        platform->set_millis(now);
        update_timers_and_animations();
    }

    test_support::TestPlatformState* platform = test_support::installed_test_platform();
    std::uint64_t now = platform->now.as_millis();
    std::optional<VRc<ItemTreeVTable, Blinker>> blinker = make_root_component<Blinker>();
    Blinker& b() const { return **blinker; }
};

TEST_F(DeclaredTimerTest, RunsOnlyWhileItsConditionHolds) {
    EXPECT_FALSE(b().blink.timer.running());
    b().on.set(true);
    advance_by(0); // the trackers start the timer
    EXPECT_TRUE(b().blink.timer.running());
    advance_by(250);
    advance_by(250);
    EXPECT_EQ(b().blinks, 2);
    // The pass runs due timers before change handlers: the trackers stop the timer in the pass
    // after the condition changed.
    b().on.set(false);
    advance_by(0);
    EXPECT_FALSE(b().blink.timer.running());
    advance_by(250);
    EXPECT_EQ(b().blinks, 2);
}

TEST_F(DeclaredTimerTest, ANewIntervalRestartsTheTimerWithIt) {
    b().on.set(true);
    advance_by(0);
    b().period.set(100);
    advance_by(0);
    EXPECT_EQ(b().blink.timer.interval(), Duration::from_millis(100));
    advance_by(100);
    EXPECT_EQ(b().blinks, 1);
}

TEST_F(DeclaredTimerTest, AnUnchangedIntervalLeavesTheRunningTimerAlone) {
    b().on.set(true);
    advance_by(0);
    advance_by(200);
    b().update_timers();
    // Still due 250 ms after it started, not 250 ms after the update.
    advance_by(50);
    EXPECT_EQ(b().blinks, 1);
}

TEST_F(DeclaredTimerTest, ANegativeIntervalCountsAsZero) {
    b().period.set(-5);
    b().on.set(true);
    advance_by(0);
    EXPECT_EQ(b().blink.timer.interval(), Duration{});
}

TEST_F(DeclaredTimerTest, ADueTimerOfADroppedComponentDoesNothing) {
    b().on.set(true);
    advance_by(0);
    const int before = Blinker::all_blinks;
    blinker = std::nullopt;
    advance_by(250);
    EXPECT_EQ(Blinker::all_blinks, before);
}

} // namespace
} // namespace korva
