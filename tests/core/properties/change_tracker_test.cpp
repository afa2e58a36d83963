/*
 * Checks the cycle of a ChangeTracker: an evaluate function reads properties and so registers as
 * depending on them, a later set queues the tracker, and run_change_handlers evaluates it again
 * and notifies if the result differs from the stored one. The tests cover the order of the queue,
 * chains in which handlers cause further changes, and trackers cleared, destroyed or started again
 * while queued. The fixture captures log output, since an overlong chain is reported there. The
 * last tests use the erased form, which holds its component weakly and ends the program once that
 * component is gone.
 */
#include "core/base/allocator.h"
#include "core/base/log.h"
#include "core/properties/change_tracker.h"
#include "core/properties/dependency_cell_pool.h"
#include "core/properties/property.h"
#include "support/test_component.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva {
namespace {

// The sink is a plain function with no state of its own, so it finds the current fixture's log
// through this pointer. It is null outside a running fixture, and capture_log must not be called
// then.
std::vector<std::string>* captured_log = nullptr;

void capture_log(std::string_view record) {
    captured_log->emplace_back(record);
}

// What a tracker watches and where its notifications go.
struct Watch {
    Property<int>* watched;
    std::vector<int>* seen;
    // Optional: null means the test does not count evaluations.
    int* evaluations = nullptr;
};

int read_watched(Watch& watch) {
    if (watch.evaluations != nullptr) {
        ++*watch.evaluations;
    }
    // This tracked read is what makes the tracker depend on the property.
    return watch.watched->get();
}

void record_value(Watch& watch, const int& value) {
    watch.seen->push_back(value);
}

// Redirects the log for each test and puts the previous sink back afterwards, so tests do not see
// each other's records.
class ChangeTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the sink is installed, because capture_log dereferences it without a check.
        captured_log = &log;
        previous_sink = set_log_sink(capture_log);
        // The queue is created on first use and lives as long as the program; create it now so
        // that heap counts taken in a test compare like with like.
        ChangeTracker first_use;
        // A deferred start puts the tracker in the queue without evaluating it, which forces the
        // queue to exist. The run below empties it again; the result 0 equals the default, so
        // nothing is notified.
        first_use.init(
            0, [](int) { return 0; }, [](int, const int&) {}, ChangeTrackerStart::Deferred);
        run_change_handlers();
    }
    void TearDown() override {
        // The sink goes first, so no record can arrive once the pointer is null.
        set_log_sink(previous_sink);
        captured_log = nullptr;
    }

    // The tracker keeps the addresses of the property and the vector, so both must outlive it.
    // Tests declare them before the tracker, which is then destroyed first.
    void watch(ChangeTracker& tracker, Property<int>& property, std::vector<int>& seen,
               int* evaluations = nullptr,
               ChangeTrackerStart start = ChangeTrackerStart::Immediate) {
        tracker.init(Watch{&property, &seen, evaluations}, read_watched, record_value, start);
    }

    std::vector<std::string> log;
    LogSink previous_sink = nullptr;
};

TEST_F(ChangeTrackerTest, ChangesAreReportedWhenTheHandlersRun) {
    Property<int> watched(1);
    std::vector<int> seen;
    ChangeTracker tracker;
    watch(tracker, watched, seen);
    run_change_handlers();
    EXPECT_TRUE(seen.empty()) << "initialising does not notify";

    watched.set(2);
    EXPECT_TRUE(seen.empty()) << "notification waits for the handlers to run";
    run_change_handlers();
    EXPECT_EQ(seen, (std::vector<int>{2}));
    // A second run with no change in between finds nothing queued and must not repeat the
    // notification.
    run_change_handlers();
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(ChangeTrackerTest, ValueChangedAndRestoredIsEvaluatedButNotNotified) {
    Property<int> watched(1);
    std::vector<int> seen;
    int evaluations = 0;
    ChangeTracker tracker;
    watch(tracker, watched, seen, &evaluations);
    watched.set(5);
    watched.set(1);
    run_change_handlers();
    // One evaluation happens at the start and one in the run. The second yields 1 again, equal to
    // the stored value, so the intermediate 5 is never seen.
    EXPECT_EQ(evaluations, 2);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ChangeTrackerTest, TwoChangedInputsCauseOneEvaluation) {
    Property<int> a(1);
    Property<int> b(2);
    std::vector<int> seen;
    int evaluations = 0;
    struct Sum {
        Property<int>* a;
        Property<int>* b;
        int* evaluations;
    };
    ChangeTracker tracker;
    tracker.init(
        Sum{&a, &b, &evaluations},
        [](Sum& sum) {
            ++*sum.evaluations;
            return sum.a->get() + sum.b->get();
        },
        [&seen](Sum&, const int& value) { seen.push_back(value); });
    // The first set queues the tracker and the next two find it already marked. The single
    // evaluation in the run reads 11 + 20 = 31, so the intermediate sum of 30 does not appear.
    a.set(10);
    b.set(20);
    a.set(11);
    run_change_handlers();
    EXPECT_EQ(evaluations, 2);
    EXPECT_EQ(seen, (std::vector<int>{31}));
}

TEST_F(ChangeTrackerTest, MostRecentlyMarkedTrackerRunsFirst) {
    Property<int> first_input(0);
    Property<int> second_input(0);
    std::vector<int> seen;
    ChangeTracker first;
    ChangeTracker second;
    watch(first, first_input, seen);
    watch(second, second_input, seen);
    first_input.set(1);
    second_input.set(2);
    run_change_handlers();
    // Both trackers write to one vector, so its order is the order of the run: the queue works
    // last in, first out.
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}

// Forwards every change of its input into another property.
struct Relay {
    Property<int>* input;
    Property<int>* output;
    std::vector<int>* seen;
};

int read_relay_input(Relay& relay) {
    return relay.input->get();
}

void forward_to_output(Relay& relay, const int& value) {
    relay.seen->push_back(value);
    // The value grows by one on each hop, so a test can tell from the numbers how many hops took
    // place. Setting the output may queue another tracker, or this one if input and output are the
    // same property.
    relay.output->set(value + 1);
}

TEST_F(ChangeTrackerTest, ChangesMadeByHandlersRunInTheNextCycleOfTheSameCall) {
    Property<int> a(0);
    Property<int> b(0);
    std::vector<int> relayed;
    std::vector<int> seen;
    ChangeTracker relay;
    relay.init(Relay{&a, &b, &relayed}, read_relay_input, forward_to_output);
    ChangeTracker follower;
    watch(follower, b, seen);
    a.set(5);
    run_change_handlers();
    EXPECT_EQ(relayed, (std::vector<int>{5}));
    // The relay sees 5 and sets b to 6, which queues the follower. The same call picks it up in
    // its second cycle, well below the limit, so no warning is logged.
    EXPECT_EQ(seen, (std::vector<int>{6}));
    EXPECT_TRUE(log.empty());
}

TEST_F(ChangeTrackerTest, EndlessChainRunsTenCyclesPerCallAndWarnsEachTime) {
    Property<int> counter(0);
    std::vector<int> seen;
    ChangeTracker tracker;
    // Every notification changes the tracker's own input again.
    tracker.init(Relay{&counter, &counter, &seen}, read_relay_input, forward_to_output);
    counter.set(1);
    run_change_handlers();
    // Cycle one sees 1 and sets 2, and so on until cycle ten sees 10 and sets 11. The call then
    // stops with the tracker still queued.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(log, (std::vector<std::string>{"Korva: long changed callback chain detected"}));
    run_change_handlers();
    EXPECT_EQ(seen.size(), 20u) << "the chain continues in the next pass";
    // The second call resumes at 11 and ends at 20, which shows that the limit drops no value.
    EXPECT_EQ(seen.back(), 20);
    EXPECT_EQ(log.size(), 2u);
    // Clearing removes the tracker from the queue, where the value 21 was still waiting, so the
    // next run notifies nothing.
    tracker.clear();
    run_change_handlers();
    EXPECT_EQ(seen.size(), 20u);
}

// A chain that stops by itself after a given number of cycles: each notification sets the
// watched value once more until it reaches the limit.
struct BoundedChainCase {
    const char* name;
    // How many cycles evaluate and notify the tracker before the chain ends; also the last value
    // that the counter reaches.
    int busy_cycles;
    bool warns;
};

class BoundedChainTest : public ChangeTrackerTest,
                         public ::testing::WithParamInterface<BoundedChainCase> {};

TEST_P(BoundedChainTest, WarnsWhenTheTenthCycleStillRanATracker) {
    const BoundedChainCase& c = GetParam();
    Property<int> counter(0);
    Property<int> limit(c.busy_cycles);
    std::vector<int> seen;
    struct Bounded {
        Property<int>* counter;
        Property<int>* limit;
        std::vector<int>* seen;
    };
    ChangeTracker tracker;
    tracker.init(
        Bounded{&counter, &limit, &seen}, [](Bounded& bounded) { return bounded.counter->get(); },
        [](Bounded& bounded, const int& value) {
            bounded.seen->push_back(value);
            // The limit is read untracked so that it does not become an input of anything. With a
            // limit of 9, the values 1 to 8 each set the next one and 9 sets nothing, which makes
            // nine notifications.
            if (value < bounded.limit->get_untracked()) {
                bounded.counter->set(value + 1);
            }
        });
    counter.set(1);
    run_change_handlers();
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.busy_cycles));
    EXPECT_EQ(log.size(), c.warns ? 1u : 0u);
}

// Nine busy cycles leave the tenth call an empty queue. With ten, the tenth call runs a tracker
// and warns, even though that tracker queued nothing more.
INSTANTIATE_TEST_SUITE_P(Cycles, BoundedChainTest,
                         ::testing::Values(BoundedChainCase{"nine", 9, false},
                                           BoundedChainCase{"ten", 10, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Carries its own tracker's address so that the notification can clear the very tracker that is
// calling it.
struct SelfClearing {
    Property<int>* watched;
    ChangeTracker* tracker;
    int* notifications;
};

// Heap blocks in use, not counting the blocks of the dependency cell pool, which may grow.
std::size_t live_blocks_besides_cells() {
    return heap_stats().live_blocks - dependency_cell_pool_stats().blocks;
}

TEST_F(ChangeTrackerTest, HandlerMayClearItsOwnTracker) {
    Property<int> watched(0);
    int notifications = 0;
    auto tracker = std::make_unique<ChangeTracker>();
    // Taken after the ChangeTracker object itself is allocated, so the difference covers only what
    // init adds.
    const std::size_t live_before = live_blocks_besides_cells();
    tracker->init(
        SelfClearing{&watched, tracker.get(), &notifications},
        [](SelfClearing& self) { return self.watched->get(); },
        [](SelfClearing& self, const int&) {
            ++*self.notifications;
            // The record being cleared holds the self that this handler is using, so its memory
            // has to last until the handler returns.
            self.tracker->clear();
        });
    watched.set(1);
    run_change_handlers();
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(tracker->is_initialized());
    EXPECT_EQ(live_blocks_besides_cells(), live_before) << "the record was freed after notify";
    // With the tracker cleared, the property has no dependent left, and the count stays at 1.
    watched.set(2);
    run_change_handlers();
    EXPECT_EQ(notifications, 1);
}

TEST_F(ChangeTrackerTest, HandlerMayDestroyAQueuedTracker) {
    Property<int> input(0);
    std::vector<int> seen;
    auto victim = std::make_unique<ChangeTracker>();
    struct Destroyer {
        Property<int>* input;
        std::unique_ptr<ChangeTracker>* victim;
    };
    ChangeTracker destroyer;
    destroyer.init(
        Destroyer{&input, &victim}, [](Destroyer& d) { return d.input->get(); },
        [](Destroyer& d, const int&) { d.victim->reset(); });
    // Has to come after destroyer.init. With the order reversed the victim would run first and
    // record the value before being destroyed.
    watch(*victim, input, seen);
    // The victim read input last, so it is marked first; the destroyer, marked after it, runs
    // first.
    input.set(1);
    run_change_handlers();
    EXPECT_EQ(victim, nullptr);
    EXPECT_TRUE(seen.empty());
}

// The inner scope ends with the tracker still queued. Its destructor must unlink it, or the run
// would follow a pointer to a dead object.
TEST_F(ChangeTrackerTest, DestroyingAQueuedTrackerDequeuesIt) {
    Property<int> input(0);
    std::vector<int> seen;
    {
        ChangeTracker tracker;
        watch(tracker, input, seen);
        input.set(1);
    }
    run_change_handlers();
    EXPECT_TRUE(seen.empty());
}

TEST_F(ChangeTrackerTest, DeferredStartEvaluatesInTheNextRun) {
    Property<int> nonzero(3);
    Property<int> zero(0);
    std::vector<int> seen;
    int evaluations = 0;
    ChangeTracker differs;
    ChangeTracker equals_default;
    watch(differs, nonzero, seen, &evaluations, ChangeTrackerStart::Deferred);
    watch(equals_default, zero, seen, &evaluations, ChangeTrackerStart::Deferred);
    // A deferred start has not even read its property yet.
    EXPECT_EQ(evaluations, 0);
    run_change_handlers();
    EXPECT_EQ(evaluations, 2);
    // There is no earlier value to compare with, so the first result is compared with a default
    // int: 3 differs from 0 and is notified, 0 is not.
    EXPECT_EQ(seen, (std::vector<int>{3})) << "only a value other than the default notifies";
    nonzero.set(4);
    zero.set(1);
    run_change_handlers();
    // zero was set last, so its tracker runs first and 1 comes before 4.
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4}));
}

TEST_F(ChangeTrackerTest, ReinitialisingReplacesTheOldTracker) {
    Property<int> old_input(0);
    Property<int> new_input(0);
    std::vector<int> seen;
    ChangeTracker tracker;
    watch(tracker, old_input, seen);
    old_input.set(1);
    // The tracker is queued because of old_input here. Starting again must drop both that queue
    // entry and the old dependency, so the later set to 2 has no effect.
    watch(tracker, new_input, seen);
    old_input.set(2);
    new_input.set(7);
    run_change_handlers();
    EXPECT_EQ(seen, (std::vector<int>{7}));
}

TEST_F(ChangeTrackerTest, ReadingAWatchedPropertyAllocatesNothingWhenClean) {
    Property<int> watched(1);
    std::vector<int> seen;
    ChangeTracker tracker;
    watch(tracker, watched, seen);
    // Starts after the tracker is set up, since building its record and dependency may allocate.
    AllocationCounter counter;
    run_change_handlers();
    EXPECT_EQ(watched.get(), 1);
    EXPECT_EQ(counter.allocations(), 0u);
}

// A component with a property and a record of the changes its handler saw.
struct Gauge {
    int value = 0;
    Property<std::int64_t> level;
    std::vector<std::int64_t> changes;
};

using GaugeRc = VRc<testing::TestVTable, Gauge>;
using LevelFn = ErasedWeakFn<testing::TestVTable, std::int64_t()>;
using LevelChangedFn = ErasedWeakFn<testing::TestVTable, void(std::int64_t)>;

LevelFn read_level(const GaugeRc& gauge) {
    // The lambda is a template argument and carries no state, so the function needs only the weak
    // handle and the raw pointer that becomes self.
    return LevelFn::bind<[](Gauge& self) { return self.level.get(); }>(gauge.downgrade(),
                                                                       gauge.get());
}

LevelChangedFn record_level(const GaugeRc& gauge) {
    return LevelChangedFn::bind<[](Gauge& self, std::int64_t level) {
        self.changes.push_back(level);
    }>(gauge.downgrade(), gauge.get());
}

TEST_F(ChangeTrackerTest, GeneratedTrackerReportsChangesToItsComponent) {
    GaugeRc gauge = GaugeRc::make();
    gauge->level.set(3);
    ChangeTracker tracker;
    // This form evaluates at once and takes 3 as its starting value. Unlike a deferred start, it
    // does not notify although 3 differs from the default.
    change_tracker_init_impl(tracker, read_level(gauge), record_level(gauge));
    run_change_handlers();
    EXPECT_TRUE(gauge->changes.empty()) << "initialising never notifies";
    gauge->level.set(4);
    run_change_handlers();
    EXPECT_EQ(gauge->changes, (std::vector<std::int64_t>{4}));
}

// Evaluation and notification each check their own weak handle. In the first case the evaluate
// function is tied to the dropped gauge although it reads a property that still lives, so the run
// fails before reading it. In the second, evaluation succeeds with 1, which differs from the
// starting 0, and the failure comes from the notification.
TEST(ChangeTrackerDeathTest, GeneratedTrackerOfADroppedComponentIsFatal) {
    // The watched property outlives the component that computes from it.
    EXPECT_DEATH(
        {
            Property<std::int64_t> outside(0);
            std::optional<GaugeRc> gauge = GaugeRc::make();
            ChangeTracker tracker;
            change_tracker_init_impl(
                tracker,
                LevelFn::bind<[](Property<std::int64_t>& p) { return p.get(); }>(
                    (*gauge).downgrade(), &outside),
                record_level(*gauge));
            gauge.reset();
            outside.set(1);
            run_change_handlers();
        },
        "^change tracker on dropped component\n$");
    // Evaluation still works, but the handler's component is gone.
    EXPECT_DEATH(
        {
            GaugeRc alive = GaugeRc::make();
            std::optional<GaugeRc> gone = GaugeRc::make();
            ChangeTracker tracker;
            change_tracker_init_impl(tracker, read_level(alive), record_level(*gone));
            gone.reset();
            alive->level.set(1);
            run_change_handlers();
        },
        "^change tracker on dropped component\n$");
}

// The handler changes its own input, which queues the tracker again, and then starts a nested run.
// That run reaches the tracker while its evaluating flag is still set by the outer one, and the
// assertion fires instead of a recursion.
TEST(ChangeTrackerDeathTest, TrackerEvaluatedFromItsOwnHandlerIsFatal) {
    EXPECT_DEATH(
        {
            Property<int> watched(0);
            ChangeTracker tracker;
            tracker.init(
                &watched, [](Property<int>* p) { return p->get(); },
                [](Property<int>* p, const int& value) {
                    p->set(value + 1);
                    run_change_handlers();
                });
            watched.set(1);
            run_change_handlers();
        },
        "^assertion failed: !inner.evaluating.get\\(\\)\n$");
}

} // namespace
} // namespace korva
