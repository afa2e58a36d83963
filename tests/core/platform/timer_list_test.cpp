/*
 * Tests the timer list beneath the Timer handle, with slots inserted by hand and deadlines given
 * directly, so that ties and nested updates can be set up exactly. A list keeps its slots by key
 * in one place and the armed deadlines, sorted by time, in another; activate_expired takes a time
 * and fires what is due by then. Further tests cover the pending list, which serves while there is
 * no context, and the numbers by which lists are looked up.
 */
#include "core/platform/timer_list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

// No context exists in this program: lists read a clock of 0, and the pending list is the
// current one.
TimerList::Key add_slot(TimerList& list, std::uint64_t interval_millis,
                        BoxedFn<void()> callable = BoxedFn<void()>([] {})) {
    // Inserting does not arm the slot: it stays idle until a deadline is registered for its key.
    // The interval counts only for activate_timer, so tests that register deadlines themselves
    // pass 0.
    TimerData contents;
    contents.duration = Duration::from_millis(interval_millis);
    // MultiFire does not make the timer repeat: a slot made here is idle again after it has fired.
    contents.callback = CallbackVariant(CallbackVariant::Kind::MultiFire, std::move(callable));
    return list.insert_timer(std::move(contents));
}

// Gives the keys in firing order, since the armed entries are kept sorted by deadline.
std::vector<TimerList::Key> armed_keys(const TimerList& list) {
    std::vector<TimerList::Key> keys;
    for (const ActiveTimer& entry : list.active_timers) {
        keys.push_back(entry.id);
    }
    return keys;
}

TEST(TimerListTest, DeadlinesStaySortedAndATieGoesBeforeTheTimersArmedEarlier) {
    TimerList list;
    const auto a = add_slot(list, 0);
    const auto b = add_slot(list, 0);
    const auto c = add_slot(list, 0);
    const auto d = add_slot(list, 0);
    // Armed in the order a, b, c, d. The deadline of c equals that of a, and c was armed later, so
    // it goes in front: 10 b, 20 c, 20 a, 30 d.
    list.register_active_timer(20, a);
    list.register_active_timer(10, b);
    list.register_active_timer(20, c);
    list.register_active_timer(30, d);
    EXPECT_EQ(armed_keys(list), (std::vector<TimerList::Key>{b, c, a, d}));
    EXPECT_TRUE(list.timers[c].running);
}

TEST(TimerListTest, DeactivatingRemovesTheEntryAndIgnoresAnUnarmedSlot) {
    TimerList list;
    const auto a = add_slot(list, 0);
    const auto b = add_slot(list, 0);
    list.register_active_timer(10, a);
    list.deactivate_timer(b);
    EXPECT_EQ(armed_keys(list), std::vector<TimerList::Key>{a});
    list.deactivate_timer(a);
    EXPECT_TRUE(list.active_timers.empty());
    EXPECT_FALSE(list.timers[a].running);
}

TEST(TimerListTest, AListWithoutAContextArmsFromTimeZero) {
    TimerList list;
    const auto key = add_slot(list, 40);
    // The deadline is now() plus the interval of the slot: 0 + 40 = 40.
    list.activate_timer(key);
    EXPECT_EQ(list.now(), 0u);
    EXPECT_EQ(list.active_timers.front().timeout, 40u);
}

TEST(TimerListTest, AnEmptyListFiresNothing) {
    CheckedCell<TimerList> list;
    EXPECT_FALSE(TimerList::activate_expired(list, 1000));
}

TEST(TimerListTest, DueTimersFireEarliestFirstAndTheRestStayArmed) {
    CheckedCell<TimerList> cell;
    std::vector<std::string> fired;
    // Taken without a borrow, so activate_expired can borrow the cell while this reference is
    // still in use.
    TimerList& list = cell.get_unchecked();
    const auto late = add_slot(list, 0, BoxedFn<void()>([&] { fired.push_back("late"); }));
    const auto early = add_slot(list, 0, BoxedFn<void()>([&] { fired.push_back("early"); }));
    const auto future = add_slot(list, 0, BoxedFn<void()>([&] { fired.push_back("future"); }));
    list.register_active_timer(15, late);
    list.register_active_timer(5, early);
    list.register_active_timer(16, future);

    // A deadline equal to the given time is due, so 15 fires and 16 does not. "late" was armed
    // first but has the later deadline and fires second.
    EXPECT_TRUE(TimerList::activate_expired(cell, 15));
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(armed_keys(list), std::vector<TimerList::Key>{future});
    EXPECT_FALSE(list.timers[late].running); // single-shot: idle, slot kept
    EXPECT_FALSE(list.timers[late].being_activated);
    EXPECT_FALSE(list.callback_active);
}

TEST(TimerListTest, ThePendingListIsCurrentUntilTaken) {
    const TimerListRc pending = current_timers();
    EXPECT_TRUE(current_timers() == pending);
    EXPECT_TRUE(take_pending_timers() == pending);
    EXPECT_FALSE(current_timers() == pending); // a new pending list
    const TimerListRc second = take_pending_timers();
    const TimerListRc fresh = take_pending_timers(); // none pending: a new empty list
    EXPECT_FALSE(fresh == second);
    EXPECT_TRUE(fresh->borrow()->timers.empty());
}

TEST(TimerListTest, ListHandlesAreStableAndNeverReused) {
    const TimerListRc kept = TimerListRc::make();
    const std::uint32_t first = list_handle(kept);
    EXPECT_EQ(list_handle(kept), first);
    std::uint32_t dead = 0;
    {
        const TimerListRc gone = TimerListRc::make();
        dead = list_handle(gone);
        EXPECT_EQ(dead, first + 1);
        EXPECT_TRUE(*list_for_handle(dead) == gone);
    }
    // The handle does not keep its list alive. Its number is not given out again either: the next
    // list gets dead + 1, so an old handle cannot lead to a newer list.
    EXPECT_FALSE(list_for_handle(dead));
    EXPECT_EQ(list_handle(TimerListRc::make()), dead + 1);
    EXPECT_TRUE(*list_for_handle(first) == kept);
    // Neither 0 nor a number that has not been given out yet finds a list.
    EXPECT_FALSE(list_for_handle(0));
    EXPECT_FALSE(list_for_handle(dead + 100));
}

TEST(TimerListDeathTest, UpdatingTheListFromItsOwnCallbackIsFatal) {
    CheckedCell<TimerList> cell;
    TimerList& list = cell.get_unchecked();
    // Nothing else is armed, so the nested update gets past the check for due deadlines.
    const auto key = add_slot(list, 0, BoxedFn<void()>([&] {
                                  static_cast<void>(TimerList::activate_expired(cell, 10));
                              }));
    list.register_active_timer(10, key);
    // The outcome depends on what else is armed: with a later deadline in the list the same nested
    // call returns false, as the last test of timer_test.cpp shows.
    EXPECT_DEATH(TimerList::activate_expired(cell, 10), "^Recursion in timer code\n$");
}

TEST(TimerListDeathTest, FiringASlotThatIsAlreadyBeingFiredIsFatal) {
    CheckedCell<TimerList> cell;
    TimerList& list = cell.get_unchecked();
    const auto key = add_slot(list, 0);
    // Two deadlines for one slot cannot come from the public operations.
    list.register_active_timer(10, key);
    list.register_active_timer(10, key);
    // Both entries are due in the same pass, and the second one meets the mark that the first has
    // set on their common slot.
    EXPECT_DEATH(TimerList::activate_expired(cell, 10),
                 "^assertion failed: !timer.being_activated\n$");
}

} // namespace
} // namespace korva
