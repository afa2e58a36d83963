/*
 * Tests trackers, which record what a closure reads and turn dirty when one of those properties
 * changes, without holding a value themselves. Evaluating a closure as a dependency root frees the
 * previous nodes, records new ones and leaves the tracker clean. A tracker can carry a handler
 * that is told of the change from clean to dirty, and can itself be a dependency of a binding. The
 * last tests pin down the ownership of nodes when trackers and properties die in different orders.
 */
#include "core/base/allocator.h"
#include "core/properties/dependency_cell_pool.h"
#include "core/properties/property.h"
#include "core/properties/property_tracker.h"

#include <gtest/gtest.h>
#include <memory>

namespace korva {
namespace {

TEST(PropertyTrackerTest, StartsDirtyAndFollowsWhatItRead) {
    PropertyTracker<> tracker;
    EXPECT_TRUE(tracker.is_dirty());
    Property<int> read(1);
    Property<int> unread(2);
    EXPECT_EQ(tracker.evaluate_as_dependency_root([&] { return read.get() * 3; }), 3);
    EXPECT_FALSE(tracker.is_dirty());
    unread.set(5);
    EXPECT_FALSE(tracker.is_dirty());
    read.set(4);
    EXPECT_TRUE(tracker.is_dirty());
}

TEST(PropertyTrackerTest, NestedReadsRecordOnlyTheOuterProperty) {
    Property<int> source(1);
    Property<int> derived;
    derived.set_binding([&] { return source.get() + 1; });
    PropertyTracker<> tracker;
    const std::size_t in_use = dependency_cell_pool_stats().cells_in_use();
    // Reading derived evaluates its binding, which becomes the current one meanwhile. The read of
    // source is therefore recorded for derived and not for the tracker, giving two cells instead
    // of three.
    tracker.evaluate_as_dependency_root([&] { (void)derived.get(); });
    EXPECT_EQ(dependency_cell_pool_stats().cells_in_use(), in_use + 2)
        << "derived on source, tracker on derived";
    source.set(2);
    EXPECT_TRUE(tracker.is_dirty()) << "the change reaches the tracker through derived";
}

struct CountingHandler {
    int* notifications;
    void notify() { ++*notifications; }
};

TEST(PropertyTrackerTest, HandlerIsNotifiedOncePerCleanToDirtyChange) {
    int notifications = 0;
    auto tracker = PropertyTracker<CountingHandler>::new_with_dirty_handler({&notifications});
    Property<int> a(1);
    Property<int> b(2);
    auto read_both = [&] { return a.get() + b.get(); };
    // A new tracker is dirty but has no nodes, so this write has no way to reach it.
    a.set(5);
    EXPECT_EQ(notifications, 0) << "the tracker has not read anything yet";

    tracker.evaluate_as_dependency_root(read_both);
    // Only the first of these three writes finds the tracker clean. The others meet one that is
    // already dirty and leave the count at 1, until the next evaluation makes it clean again.
    a.set(6);
    b.set(7);
    a.set(8);
    EXPECT_EQ(notifications, 1);
    tracker.evaluate_as_dependency_root(read_both);
    b.set(9);
    EXPECT_EQ(notifications, 2);
}

// The tracker is clean after its evaluation even when the evaluation changed what it read; the
// handler is not notified of that change.
TEST(PropertyTrackerTest, ChangeMadeByItsOwnEvaluationLeavesTheTrackerClean) {
    int notifications = 0;
    auto tracker = PropertyTracker<CountingHandler>::new_with_dirty_handler({&notifications});
    Property<int> input(1);
    // The read records the dependency before the write, so the change from 1 to 2 does reach the
    // tracker. It is still dirty from its creation at that moment, which is why the handler stays
    // silent. The dependency itself survives, as the later write of 5 shows.
    tracker.evaluate_as_dependency_root([&] { input.set(input.get() + 1); });
    EXPECT_FALSE(tracker.is_dirty());
    EXPECT_EQ(notifications, 0);
    input.set(5);
    EXPECT_EQ(notifications, 1);
}

TEST(PropertyTrackerTest, BindingsCanDependOnATracker) {
    Property<int> input(1);
    PropertyTracker<> tracker;
    Property<void> rerun;
    Property<int> reader;
    // rerun gives the test a way to run this binding again after the tracker has read something.
    // The constant result does not matter, because the test looks at the dirty flag.
    reader.set_binding([&] {
        rerun.get();
        tracker.register_as_dependency_to_current_binding();
        return 0;
    });
    const std::size_t in_use = dependency_cell_pool_stats().cells_in_use();
    (void)reader.get();
    EXPECT_EQ(dependency_cell_pool_stats().cells_in_use(), in_use + 1)
        << "only the node on rerun: a tracker that read nothing records no dependent";

    // Now the tracker has a dependency of its own, so registering it in the next evaluation of
    // reader does record a node. A write to input then travels through the tracker to reader.
    tracker.evaluate_as_dependency_root([&] { (void)input.get(); });
    rerun.mark_dirty();
    (void)reader.get();
    EXPECT_FALSE(reader.is_dirty());
    input.set(3);
    EXPECT_TRUE(reader.is_dirty());
}

TEST(PropertyTrackerTest, TrackerAndItsInputsMayDieInEitherOrder) {
    {
        auto input = std::make_unique<Property<int>>(1);
        PropertyTracker<> tracker;
        tracker.evaluate_as_dependency_root([&] { (void)input->get(); });
        // The tracker's node outlives the property it was linked to. The empty evaluation that
        // follows has to free it without touching the dead property, and leaves the tracker clean
        // with no dependencies.
        input.reset();
        tracker.evaluate_as_dependency_root([] {});
        EXPECT_FALSE(tracker.is_dirty());
    }
    {
        Property<int> input(1);
        auto tracker = std::make_unique<PropertyTracker<>>();
        tracker->evaluate_as_dependency_root([&] { (void)input.get(); });
        // The tracker is one heap block, while its node is a cell of the pool, so the two counts
        // are taken separately and each must drop by one.
        const std::size_t live = heap_stats().live_blocks;
        const std::size_t in_use = dependency_cell_pool_stats().cells_in_use();
        tracker.reset();
        EXPECT_EQ(heap_stats().live_blocks, live - 1) << "the tracker itself";
        EXPECT_EQ(dependency_cell_pool_stats().cells_in_use(), in_use - 1) << "and its node";
        // Walks input's dependents after the tracker's death; a node left in the list would be
        // read after it was freed.
        input.set(2);
    }
}

} // namespace
} // namespace korva
