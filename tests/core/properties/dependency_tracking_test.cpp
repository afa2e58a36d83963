/*
 * Checks how dependencies between properties are recorded, marked and released. Reading a property
 * while a binding or tracker is being evaluated links a node into that property's dependent list;
 * writing the property walks the list and marks dependents dirty, and evaluation waits for the
 * next read. The fixture's bindings log each evaluation and mark into one shared journal, so the
 * tests compare exact event orders. Several tests change the list during the walk or count pool
 * cells, because nodes are freed and recorded anew by each evaluation.
 */
#include "core/base/allocator.h"
#include "core/properties/change_tracker.h"
#include "core/properties/dependency_cell_pool.h"
#include "core/properties/dependency_tracking.h"
#include "core/properties/property.h"
#include "core/properties/property_tracker.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korva {
namespace {

using Journal = std::vector<std::string>;

// A binding that writes what happens to it into a journal: "eval B", "mark B" for a clean
// binding and "mark B again" for one that was already dirty.
struct ProbeBinding {
    // The journal is borrowed: it belongs to the fixture, which outlives the properties declared
    // inside a test body.
    std::string name;
    Journal* journal;
    std::function<int()> compute;

    BindingResult evaluate(int& value) {
        journal->push_back("eval " + name);
        value = compute();
        return BindingResult::KeepBinding;
    }
    // was_dirty is the state before this mark. It lets the journal tell a first mark, which also
    // travels on to the dependents, from a repeated one, which stops here.
    void mark_dirty(bool was_dirty) {
        journal->push_back("mark " + name + (was_dirty ? " again" : ""));
    }
};

class DependencyTrackingTest : public ::testing::Test {
protected:
    void bind(Property<int>& property, std::string name, std::function<int()> compute) {
        property.set_binding(ProbeBinding{std::move(name), &journal, std::move(compute)});
    }
    // Empties the journal while returning it, so the next expectation sees just the events that
    // follow. Calls that ignore the result discard the setup's evaluations.
    Journal take_journal() { return std::exchange(journal, {}); }

    Journal journal;
};

TEST_F(DependencyTrackingTest, ChainIsMarkedWithoutEvaluationAndEvaluatedInnerFirst) {
    Property<int> a(1);
    Property<int> b;
    Property<int> c;
    bind(b, "B", [&] { return a.get() + 1; });
    bind(c, "C", [&] { return b.get() * 10; });
    EXPECT_EQ(c.get(), 20);
    take_journal();

    // The write reaches B and through it C, but computes nothing. The later read of C runs C
    // first, which pulls B: 2 + 1 = 3, then 3 * 10 = 30.
    a.set(2);
    EXPECT_EQ(take_journal(), (Journal{"mark B", "mark C"}));
    EXPECT_TRUE(b.is_dirty());
    EXPECT_TRUE(c.is_dirty());
    EXPECT_EQ(c.get(), 30);
    EXPECT_EQ(take_journal(), (Journal{"eval C", "eval B"}))
        << "C asks for B's value, which evaluates B before C's read completes";
}

TEST_F(DependencyTrackingTest, SecondWriteDoesNotDescendIntoDirtyBindings) {
    Property<int> a(1);
    Property<int> b;
    Property<int> c;
    bind(b, "B", [&] { return a.get(); });
    bind(c, "C", [&] { return b.get(); });
    (void)c.get();
    take_journal();

    // The first write marks B and C. The second finds B already dirty and reports it again, but
    // leaves C alone, since C was marked when B was.
    a.set(2);
    a.set(3);
    EXPECT_EQ(take_journal(), (Journal{"mark B", "mark C", "mark B again"}));
}

TEST_F(DependencyTrackingTest, PropagationIsDepthFirstFromTheMostRecentDependent) {
    Property<int> a(1);
    Property<int> b;
    Property<int> c;
    Property<int> d;
    bind(b, "B", [&] { return a.get(); });
    bind(c, "C", [&] { return a.get(); });
    bind(d, "D", [&] { return b.get(); });
    (void)d.get(); // records B on A, then D on B
    (void)c.get(); // C is now at the front of A's list
    take_journal();

    // A's list is now C, B. The walk marks C, which has no dependents, then B, and descends from B
    // into D.
    a.set(2);
    EXPECT_EQ(take_journal(), (Journal{"mark C", "mark B", "mark D"}));
}

// A change tracker's mark moves its most recent node into the queue of changed trackers. Here
// that node is the one after the visited node, and the visited node's dependents lead to the
// tracker: the walk must still go on along the written property's list, not along the queue.
TEST_F(DependencyTrackingTest, WalkGoesOnWhenAMarkMovesTheNextNodeAway) {
    // Source's list is built up in three steps. After the setup it reads root, watcher, reader
    // from the front, so the write visits the root first, and the root leads to the watcher, whose
    // node on source is next in line.
    Property<int> source(1);
    Property<int> reader;
    bind(reader, "R", [&] { return source.get(); });
    (void)reader.get();

    PropertyTracker<> root;
    root.evaluate_as_dependency_root([&] { (void)source.get(); });
    struct Inputs {
        PropertyTracker<>* root;
        Property<int>* source;
        std::vector<int>* seen;
    };
    std::vector<int> seen;
    ChangeTracker watcher;
    watcher.init(
        Inputs{&root, &source, &seen},
        [](Inputs& inputs) {
            // Registering on the root before reading source makes the node on source the watcher's
            // most recent one, which is the node that a mark moves into the queue.
            inputs.root->register_as_dependency_to_current_binding();
            return inputs.source->get();
        },
        [](Inputs& inputs, const int& value) { inputs.seen->push_back(value); });
    // The root records on source again, in front of the watcher's most recent node.
    root.evaluate_as_dependency_root([&] { (void)source.get(); });
    take_journal();

    // Marking the root moves the watcher's node off source's list. A walk that followed that
    // node's new next link would end up in the queue and miss reader, and "mark R" would be
    // absent.
    source.set(2);
    EXPECT_EQ(take_journal(), (Journal{"mark R"}));
    EXPECT_EQ(reader.get(), 2);
    run_change_handlers();
    // Just the changed value 2 is reported; the 1 computed when the watcher was set up is not.
    EXPECT_EQ(seen, std::vector<int>{2}) << "the moved node still queued the watcher";
}

// A tracker's handler that signals the very property whose list is being walked: the inner walk
// passes the outer walk's place and still reaches every dependent.
struct SignalOnDirty {
    Property<void>* signal;
    int* notifications;
    // Signalling again from here ends because the tracker is already dirty when the inner walk
    // reaches it, and a dirty tracker is not notified a second time.
    void notify() {
        ++*notifications;
        signal->mark_dirty();
    }
};

TEST_F(DependencyTrackingTest, MarkHookMayWalkTheSameListAgain) {
    Property<void> signal;
    Property<int> reader;
    bind(reader, "R", [&] {
        signal.get();
        return 0;
    });
    (void)reader.get();
    int notifications = 0;
    auto tracker =
        PropertyTracker<SignalOnDirty>::new_with_dirty_handler({&signal, &notifications});
    tracker.evaluate_as_dependency_root([&] { signal.get(); });
    take_journal();

    // The tracker is in front of R. Its handler starts the inner walk, which marks R for the first
    // time; the outer walk then continues and marks R again. That gives two marks but one
    // notification.
    signal.mark_dirty();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(take_journal(), (Journal{"mark R", "mark R again"}));
}

TEST_F(DependencyTrackingTest, DependenciesFollowWhatTheLastEvaluationRead) {
    Property<bool> use_p(true);
    Property<int> p(1);
    Property<int> q(2);
    Property<int> reader;
    bind(reader, "R", [&] { return use_p.get() ? p.get() + q.get() : p.get(); });
    EXPECT_EQ(reader.get(), 3);

    // While use_p is true the sum is 1 + 2 = 3 and reader depends on q as well. After use_p turns
    // false the evaluation reads use_p and p alone, giving 10, and the old node on q is gone.
    p.set(10);
    EXPECT_TRUE(reader.is_dirty());
    use_p.set(false);
    EXPECT_EQ(reader.get(), 10);
    q.set(20);
    EXPECT_FALSE(reader.is_dirty()) << "the last evaluation no longer read q";
}

TEST_F(DependencyTrackingTest, ReadsOutsideABindingRecordNothing) {
    Property<int> p(1);
    AllocationCounter counter;
    EXPECT_EQ(p.get(), 1);
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(DependencyTrackingTest, ReadsWithTheCurrentBindingClearedAreNotRecorded) {
    Property<int> tracked(1);
    Property<int> hidden(2);
    Property<int> reader;
    bind(reader, "R", [&] {
        // Sets the current binding to null for the duration of the call, so hidden.get() finds
        // nobody to record. The read of tracked afterwards is recorded as usual. Hidden's 5 is
        // therefore picked up only when tracked changes: 2 + 5 = 7.
        const int untracked = current_binding_storage::set(nullptr, [&] { return hidden.get(); });
        return tracked.get() + untracked;
    });
    EXPECT_EQ(reader.get(), 3);
    hidden.set(5);
    EXPECT_FALSE(reader.is_dirty());
    tracked.set(2);
    EXPECT_EQ(reader.get(), 7);
}

TEST_F(DependencyTrackingTest, EachRecordedDependencyIsOneCellAndReEvaluationAllocatesNothing) {
    Property<int> p(1);
    Property<int> q(2);
    Property<int> reader;
    // A plain lambda instead of a ProbeBinding, because journal entries could allocate and spoil
    // the zero count below.
    reader.set_binding([&] { return p.get() + q.get() + p.get(); });
    const std::size_t in_use = dependency_cell_pool_stats().cells_in_use();
    EXPECT_EQ(reader.get(), 4);
    EXPECT_EQ(dependency_cell_pool_stats().cells_in_use(), in_use + 3)
        << "reading p twice records two nodes";
    // Marks reader dirty before the counter starts. The next read frees three cells and takes
    // three again, so the pool needs no new memory: 3 + 2 + 3 = 8.
    p.set(3);
    const AllocationCounter counter;
    EXPECT_EQ(reader.get(), 8);
    EXPECT_EQ(counter.allocations(), 0u) << "the evaluation gave its cells back before reading";
    EXPECT_EQ(dependency_cell_pool_stats().cells_in_use(), in_use + 3);
    reader.remove_binding();
    EXPECT_EQ(dependency_cell_pool_stats().cells_in_use(), in_use);
}

TEST_F(DependencyTrackingTest, CurrentBindingStorageRestoresAfterNesting) {
    Property<int> inner_source(1);
    Property<int> inner;
    Property<int> outer;
    bind(inner, "I", [&] { return inner_source.get(); });
    bind(outer, "O", [&] {
        // Evaluating inner makes it the current binding for a while. The check below runs after
        // that and still finds a current binding, so the nested evaluation must have put the outer
        // one back instead of clearing it.
        const int value = inner.get();
        current_binding_storage::with([&](BindingHolder* current) {
            journal.push_back(current == nullptr ? "none" : "current set");
        });
        return value;
    });
    (void)outer.get();
    EXPECT_EQ(CURRENT_BINDING, nullptr);
    EXPECT_EQ(take_journal(), (Journal{"eval O", "eval I", "current set"}));
    current_binding_storage::with([&](BindingHolder*) { journal.push_back("called"); });
    EXPECT_TRUE(journal.empty()) << "with does nothing outside a binding";
}

} // namespace
} // namespace korva
