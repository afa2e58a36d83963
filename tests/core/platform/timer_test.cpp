/*
 * Tests the Timer handle on a context whose clock the tests move: advance_to sets the time, runs a
 * pass and tells whether a timer fired. start_on gives a timer a slot in the context's list, and
 * later calls on the handle work on that slot until the handle is destroyed. Many tests stop,
 * restart or destroy timers from inside a callback, because the list has to stay consistent while
 * it is firing. Others compare deadlines at the end of the clock's range and count allocations.
 */
#include "core/base/allocator.h"
#include "core/platform/korva_context.h"
#include "core/platform/timer.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korva {
namespace {

using test_support::TestContext;

constexpr Duration ms(std::uint64_t millis) {
    return Duration::from_millis(millis);
}

// Each test gets a context with a clock of its own; timers join its list with start_on.
class TimerTest : public ::testing::Test {
protected:
    bool advance_to(std::uint64_t millis) { return test.advance_to(millis); }
    const KorvaContext& context() const { return test.context; }
    // Reads the list without a borrow, which lets callbacks look at it in the middle of a pass.
    TimerList& list() { return test.context.timers()->get_unchecked(); }

    // Outlives the timers declared in a test body, so they still find their list when they are
    // destroyed.
    TestContext test;
    std::vector<std::string> fired;
};

TEST_F(TimerTest, ARepeatedTimerFiresOncePerPassAndIsReArmedFromTheFiringTime) {
    Timer timer;
    int fired_count = 0;
    timer.start_on(context(), TimerMode::Repeated, ms(30), [&] { ++fired_count; });
    EXPECT_TRUE(timer.running());

    EXPECT_TRUE(advance_to(100)); // three periods have passed: one firing, not three
    EXPECT_EQ(fired_count, 1);
    ASSERT_EQ(list().active_timers.size(), 1u);
    // 100 + 30 = 130: the next deadline counts from the time of the pass and not from the missed
    // one at 30, which would lead to 120 on a fixed grid.
    EXPECT_EQ(list().active_timers.front().timeout, 130u);

    EXPECT_FALSE(advance_to(129));
    EXPECT_TRUE(advance_to(200));
    EXPECT_EQ(fired_count, 2);
    EXPECT_EQ(list().active_timers.front().timeout, 230u);
    EXPECT_TRUE(timer.running());
}

TEST_F(TimerTest, TimersDueAtOnceFireEarliestFirstAndTheLaterArmedFirstOnTies) {
    // Started at 10, the timers are due at 60, 60 and 50. The pass at 60 finds all three, takes 50
    // first, and of the two at 60 the one armed later.
    test.state->set_millis(10);
    Timer first, second, early;
    first.start_on(context(), TimerMode::SingleShot, ms(50), [&] { fired.push_back("first"); });
    second.start_on(context(), TimerMode::SingleShot, ms(50), [&] { fired.push_back("second"); });
    early.start_on(context(), TimerMode::SingleShot, ms(40), [&] { fired.push_back("early"); });

    EXPECT_TRUE(advance_to(60));
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "second", "first"}));
}

TEST_F(TimerTest, ASingleShotTimerStopsAfterFiringAndRestartsWithItsCallable) {
    Timer timer;
    int fired_count = 0;
    timer.start_on(context(), TimerMode::SingleShot, ms(20), [&] { ++fired_count; });
    EXPECT_TRUE(advance_to(20));
    EXPECT_EQ(fired_count, 1);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.interval(), ms(20));
    EXPECT_FALSE(advance_to(1000));

    // The slot kept its interval and its callable after firing, so restart needs neither. It
    // counts from the current clock: 1000 + 20 = 1020.
    timer.restart();
    EXPECT_TRUE(timer.running());
    EXPECT_FALSE(advance_to(1019));
    EXPECT_TRUE(advance_to(1020));
    EXPECT_EQ(fired_count, 2);
}

TEST_F(TimerTest, StopKeepsTheSlotAndStartReArmsFromNow) {
    Timer timer;
    int fired_count = 0;
    timer.start_on(context(), TimerMode::Repeated, ms(10), [&] { ++fired_count; });
    timer.stop();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(list().timers.size(), 1u);
    EXPECT_FALSE(advance_to(50));

    const std::uint32_t id = timer.id();
    // No context is needed here, because the timer already has a slot in a list. The new deadline
    // is 50 + 25 = 75, and the count of 10 shows that the new callable replaced the old one, which
    // would have added 1.
    timer.start(TimerMode::Repeated, ms(25), [&] { fired_count += 10; });
    EXPECT_EQ(timer.id(), id); // same list, same slot
    EXPECT_EQ(timer.interval(), ms(25));
    EXPECT_FALSE(advance_to(74));
    EXPECT_TRUE(advance_to(75));
    EXPECT_EQ(fired_count, 10);
}

TEST_F(TimerTest, ANeverStartedTimerHasNothingToStopOrReport) {
    // Without a slot, stop and restart do nothing.
    Timer timer;
    timer.stop();
    timer.restart();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.interval(), std::nullopt);
    // 0 cannot be mistaken for a started timer, since the slot part of an id begins at 1.
    EXPECT_EQ(timer.id(), 0u);
}

TEST_F(TimerTest, TheIdNamesTheListAndTheSlot) {
    Timer a, b;
    a.start_on(context(), TimerMode::SingleShot, ms(5), [] {});
    b.start_on(context(), TimerMode::SingleShot, ms(5), [] {});
    const std::uint32_t handle = list_handle(context().timers());
    // The number of the list sits above the low 20 bits and the slot, counted from 1, within them.
    // With list 3 the first slot would give 3 * 1'048'576 + 1 = 3'145'729.
    EXPECT_EQ(a.id(), (handle << 20) | 1u);
    EXPECT_EQ(b.id(), (handle << 20) | 2u);

    // The most recently freed slot is taken first.
    a = Timer();
    // Assigning an empty timer released the slot that a had, so only the slot of b is left.
    EXPECT_EQ(list().timers.size(), 1u);
    Timer c;
    c.start_on(context(), TimerMode::SingleShot, ms(5), [] {});
    EXPECT_EQ(c.id(), (handle << 20) | 1u);
}

TEST_F(TimerTest, DestroyingTheHandleDisarmsAndFreesTheSlot) {
    auto state = std::make_shared<int>(0);
    {
        Timer timer;
        timer.start_on(context(), TimerMode::Repeated, ms(10), [state] { ++*state; });
        // One reference is held here and one by the callable. When the count falls back to 1, the
        // callable has been destroyed along with its slot.
        EXPECT_EQ(state.use_count(), 2);
    }
    EXPECT_EQ(state.use_count(), 1);
    EXPECT_TRUE(list().timers.empty());
    EXPECT_TRUE(list().active_timers.empty());
    EXPECT_FALSE(advance_to(100));
}

TEST_F(TimerTest, AMovedTimerKeepsRunning) {
    int fired_count = 0;
    Timer moved;
    {
        Timer original;
        original.start_on(context(), TimerMode::SingleShot, ms(10), [&] { ++fired_count; });
        // The slot passes to the new handle. The destructor of the original runs at the end of
        // this scope and must leave that slot alone.
        moved = std::move(original);
        EXPECT_FALSE(original.running());
    }
    EXPECT_TRUE(moved.running());
    EXPECT_TRUE(advance_to(10));
    EXPECT_EQ(fired_count, 1);
}

// An interval whose deadline lies past the end of the millisecond clock stays armed for good:
// the deadline is the clock's last millisecond, not a wrapped-around early one.
TEST_F(TimerTest, ADeadlinePastTheEndOfTimeNeverComes) {
    // Started at 10, an interval of UINT64_MAX - 5 would wrap around to a deadline of 4 and be due
    // at once. The last two intervals are already too long to be counted in milliseconds and are
    // cut to UINT64_MAX before the clock is added.
    const Duration intervals[] = {
        Duration::from_millis(UINT64_MAX),
        Duration::from_millis(UINT64_MAX - 5),
        Duration{UINT64_MAX, 0},
        Duration{UINT64_MAX / 1000 + 1, 0},
    };
    for (const Duration& interval : intervals) {
        for (TimerMode mode : {TimerMode::SingleShot, TimerMode::Repeated}) {
            // Sets the clock back after the previous round left it at 1'000'000. The timer is
            // local to the round, so its slot is freed and the list holds one entry each time.
            test.state->set_millis(10);
            Timer timer;
            int fired_count = 0;
            timer.start_on(context(), mode, interval, [&] { ++fired_count; });
            ASSERT_EQ(list().active_timers.size(), 1u);
            EXPECT_EQ(list().active_timers.front().timeout, UINT64_MAX)
                << interval.seconds << " s " << interval.nanoseconds << " ns";
            advance_to(11);
            advance_to(1'000'000);
            EXPECT_EQ(fired_count, 0) << interval.seconds << " s " << interval.nanoseconds << " ns";
            EXPECT_TRUE(timer.running());
        }
    }
}

TEST_F(TimerTest, RestartingATimerAllocatesNothing) {
    Timer timer;
    timer.start_on(context(), TimerMode::Repeated, ms(10), [] {});
    // Counting begins after the first start, which creates the slot. stop keeps that slot, so the
    // starts and restarts in the loop reuse it.
    const AllocationCounter counter;
    for (int i = 0; i < 10; ++i) {
        timer.stop();
        timer.start(TimerMode::Repeated, ms(10), [] {});
        timer.restart();
    }
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(TimerTest, PassesWithNothingDueOrWithARepeatedTimerDueAllocateNothing) {
    Timer timer;
    int fired_count = 0;
    timer.start_on(context(), TimerMode::Repeated, ms(10), [&] { ++fired_count; });
    advance_to(10); // the first firing sizes the list's spare storage
    const AllocationCounter counter;
    for (std::uint64_t now = 11; now <= 100; ++now) {
        advance_to(now);
    }
    // One firing at 10 before the loop and nine inside it, at 20, 30 and so on up to 100.
    EXPECT_EQ(fired_count, 10);
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(TimerTest, ACallbackThatStopsItsOwnRepeatedTimerEndsTheFirings) {
    Timer timer;
    int fired_count = 0;
    timer.start_on(context(), TimerMode::Repeated, ms(10), [&] {
        ++fired_count;
        // Stopping from inside the callback wins over the re-arming that a repeated timer
        // otherwise gets, so nothing is left armed after the pass.
        timer.stop();
    });
    EXPECT_TRUE(advance_to(10));
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(advance_to(100));
    EXPECT_EQ(fired_count, 1);
}

TEST_F(TimerTest, ACallbackThatDestroysItsOwnHandleFreesTheSlotAfterItReturns) {
    auto timer = std::make_unique<Timer>();
    bool slot_alive_during_call = false;
    timer->start_on(context(), TimerMode::Repeated, ms(10), [&] {
        // Destroys the handle while its callable is running. The next line still uses what the
        // callable captured, so the callable has to outlive the handle; the slot goes away only
        // once the call is over.
        timer.reset();
        slot_alive_during_call = list().timers.size() == 1;
    });
    EXPECT_TRUE(advance_to(10));
    EXPECT_TRUE(slot_alive_during_call);
    EXPECT_TRUE(list().timers.empty());
    EXPECT_TRUE(list().active_timers.empty());
    EXPECT_FALSE(advance_to(100));
}

TEST_F(TimerTest, ACallbackThatRestartsItsTimerWithANewCallableKeepsTheNewOne) {
    Timer timer;
    auto old_state = std::make_shared<int>(0);
    bool old_state_alive_after_restart = false;
    timer.start_on(context(), TimerMode::SingleShot, ms(10), [&, old_state] {
        // Restarts the timer from its own callback: the new deadline is 10 + 10 = 20, and the end
        // of the old call must neither disarm it nor put the old callable back.
        timer.start(TimerMode::SingleShot, ms(10), [&] { fired.push_back("new"); });
        // The running callable, and what it holds, survive until the call has returned.
        old_state_alive_after_restart = old_state.use_count() == 2;
        fired.push_back("old");
    });
    EXPECT_TRUE(advance_to(10));
    EXPECT_TRUE(old_state_alive_after_restart);
    // The old callable has been destroyed by the end of the pass, leaving only the test's
    // reference.
    EXPECT_EQ(old_state.use_count(), 1);
    EXPECT_TRUE(timer.running());
    EXPECT_TRUE(advance_to(20));
    EXPECT_FALSE(advance_to(30));
    EXPECT_EQ(fired, (std::vector<std::string>{"old", "new"}));
}

TEST_F(TimerTest, ATimerDestroyedByAnEarlierCallbackOfThePassDoesNotFire) {
    auto victim = std::make_unique<Timer>();
    Timer killer;
    killer.start_on(context(), TimerMode::SingleShot, ms(5), [&] {
        fired.push_back("killer");
        // The victim is due in this same pass, at 10 against 5, so the pass has to notice that the
        // slot has gone before it gets there.
        victim.reset();
    });
    victim->start_on(context(), TimerMode::SingleShot, ms(10), [&] { fired.push_back("victim"); });
    EXPECT_TRUE(advance_to(10));
    EXPECT_EQ(fired, (std::vector<std::string>{"killer"}));
    EXPECT_EQ(list().timers.size(), 1u);
}

TEST_F(TimerTest, CallbacksMayStartOtherTimersOfTheList) {
    Timer outer, inner;
    outer.start_on(context(), TimerMode::SingleShot, ms(10), [&] {
        fired.push_back("outer");
        // Its deadline is 10 + 0 = 10, already due, yet the running pass does not take it up. A
        // callback that keeps arming timers of 0 ms therefore cannot hold a pass for ever.
        inner.start_on(context(), TimerMode::SingleShot, ms(0), [&] { fired.push_back("inner"); });
    });
    EXPECT_TRUE(advance_to(10));
    EXPECT_EQ(fired, (std::vector<std::string>{"outer"})); // armed during the pass: next pass
    EXPECT_TRUE(advance_to(10));
    EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimerTest, ACallableThatOwnsATimerOfTheListCanBeReplaced) {
    // Destroying the old callable destroys the timer it owns, which needs the list.
    auto owned = std::make_shared<Timer>();
    owned->start_on(context(), TimerMode::Repeated, ms(100), [] {});
    Timer timer;
    timer.start_on(context(), TimerMode::Repeated, ms(10), [owned] {});
    // From here on the callable holds the only reference to the inner timer.
    owned.reset();
    EXPECT_EQ(list().timers.size(), 2u);
    // Replacing the callable takes two slots down to one. The old callable must not be destroyed
    // while the list is borrowed, since the inner timer frees its own slot in that list.
    timer.start(TimerMode::Repeated, ms(10), [] {});
    EXPECT_EQ(list().timers.size(), 1u);
}

TEST_F(TimerTest, SingleShotOnFiresOnceAndFreesItsSlot) {
    auto state = std::make_shared<int>(0);
    // No handle is kept for this timer, so firing is what frees the slot and the callable.
    single_shot_on(context(), ms(15), [state] { ++*state; });
    EXPECT_EQ(list().timers.size(), 1u);
    EXPECT_FALSE(advance_to(14));
    EXPECT_TRUE(advance_to(15));
    EXPECT_EQ(*state, 1);
    EXPECT_EQ(state.use_count(), 1); // consumed by its call
    EXPECT_TRUE(list().timers.empty());
    EXPECT_FALSE(advance_to(100));
}

TEST_F(TimerTest, AHandleWhoseListIsGoneActsAsNeverStarted) {
    auto other = std::make_unique<TestContext>();
    Timer timer;
    int fired_count = 0;
    timer.start_on(other->context, TimerMode::Repeated, ms(10), [&] { ++fired_count; });
    EXPECT_TRUE(timer.running());
    // The timer does not keep its list alive. With the context gone the list cannot be found, and
    // the calls below do nothing or report nothing instead of touching freed memory.
    other.reset();

    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.interval(), std::nullopt);
    timer.stop();
    timer.restart();

    // Started again, it joins the given context's list.
    timer.start_on(context(), TimerMode::SingleShot, ms(10), [&] { ++fired_count; });
    // Shifting out the 20 slot bits leaves the number of the list, which is now that of the
    // fixture's context.
    EXPECT_EQ(timer.id() >> 20, list_handle(context().timers()));
    EXPECT_TRUE(advance_to(10));
    EXPECT_EQ(fired_count, 1);
}

TEST_F(TimerTest, StartOnLeavesATimerInTheListItAlreadyHas) {
    TestContext other;
    Timer timer;
    timer.start_on(other.context, TimerMode::SingleShot, ms(10), [] {});
    // The context counts only for a timer that has no list yet. This one is armed again in its
    // first list, and the fixture's list stays empty.
    timer.start_on(context(), TimerMode::SingleShot, ms(10), [] {});
    EXPECT_EQ(other.context.timers()->borrow()->timers.size(), 1u);
    EXPECT_TRUE(list().timers.empty());
}

TEST_F(TimerTest, AnUpdateFromACallbackWithNothingDueReturnsQuietly) {
    Timer timer, later;
    // Starts as true, so finding false afterwards proves that the nested update ran and returned.
    bool nested = true;
    // Stays armed at 50, so the nested update at 10 sees that the earliest deadline is still ahead
    // and returns false. With no other timer armed it would get past that check and end the
    // process.
    later.start_on(context(), TimerMode::SingleShot, ms(50), [] {});
    timer.start_on(context(), TimerMode::SingleShot, ms(10),
                   [&] { nested = TimerList::activate_expired(*context().timers(), 10); });
    EXPECT_TRUE(advance_to(10));
    EXPECT_FALSE(nested);
}

} // namespace
} // namespace korva
