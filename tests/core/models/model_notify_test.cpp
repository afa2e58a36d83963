/*
 * Checks the notifier that tells two kinds of followers about changes to a model. A binding
 * registers by calling a track function while it is being evaluated; a matching change then marks
 * it dirty until value() evaluates it again. A listener is attached through its node and receives
 * events directly. The tests therefore read a probe once before they change anything, since a
 * binding that has not been evaluated has registered nothing.
 */
#include "core/base/allocator.h"
#include "core/models/model_notify.h"
#include "support/model_test_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace korva {
namespace {

using testing::BindingProbe;
using testing::ModelEvent;
using testing::RecordingListener;

std::vector<std::uint32_t> rows_of(const TrackedRows& tracked) {
    return {tracked.rows().begin(), tracked.rows().end()};
}

// A binding that reads one row of the notifier's model, as generated code does.
void bind_to_row(BindingProbe<int>& probe, const ModelNotify& notify, std::uint32_t row) {
    // The notifier is captured by reference, so this binding may be evaluated only while the
    // notifier lives.
    probe.bind([&notify, row] {
        notify.track_row_data_changes(row);
        return static_cast<int>(row);
    });
}

TEST(ModelNotifyTest, RowChangeReevaluatesOnlyBindingsThatReadTheRow) {
    ModelNotify notify;
    BindingProbe<int> reads_three;
    bind_to_row(reads_three, notify, 3);
    reads_three.value();

    notify.row_changed(5);
    EXPECT_FALSE(reads_three.is_dirty());
    notify.row_changed(3);
    EXPECT_TRUE(reads_three.is_dirty());
    reads_three.value();
    // One evaluation for the first read and one after row 3 changed; the change of row 5 cost
    // none.
    EXPECT_EQ(reads_three.evaluations, 2);
}

TEST(ModelNotifyTest, TrackedRowsStaySortedWithoutDuplicates) {
    ModelNotify notify;
    BindingProbe<int> reader;
    reader.bind([&notify] {
        // Out of order and with 1 and 5 repeated, so rows have to be inserted at the front, in the
        // middle and not at all.
        for (std::uint32_t row : {5u, 1u, 3u, 1u, 5u, 0u}) {
            notify.track_row_data_changes(row);
        }
        return 0;
    });
    reader.value();
    EXPECT_EQ(rows_of(notify.tracked_rows()), (std::vector<std::uint32_t>{0, 1, 3, 5}));
}

TEST(ModelNotifyTest, TrackingOutsideABindingRecordsNothing) {
    ModelNotify notify;
    // No binding is being evaluated here, so there is nobody to register for any of the three
    // calls.
    notify.track_row_data_changes(2);
    notify.track_any_change();
    notify.track_row_count_changes();
    EXPECT_EQ(notify.tracked_rows(), TrackedRows());
}

TEST(ModelNotifyTest, AnyChangeTrackingFollowsEveryRowAndTheCount) {
    ModelNotify notify;
    BindingProbe<int> reads_all;
    reads_all.bind([&notify] {
        notify.track_row_data_changes(1);
        notify.track_any_change();
        return 0;
    });
    reads_all.value();
    // Row 1 was tracked on its own first; tracking any change replaces that list with the all-rows
    // state.
    EXPECT_TRUE(notify.tracked_rows().is_all_rows());

    notify.row_changed(1000);
    EXPECT_TRUE(reads_all.is_dirty());
    // Reading clears the dirty flag and registers again, so the next check depends on row_added
    // alone.
    reads_all.value();
    notify.row_added(0, 1);
    EXPECT_TRUE(reads_all.is_dirty());
}

TEST(ModelNotifyTest, RowCountBindingsFollowStructuralChangesOnly) {
    struct Case {
        const char* name;
        void (*change)(const ModelNotify&);
        bool reevaluates;
    };
    // Changing the data of a row leaves the count as it was; the other three can alter it, so they
    // must reach the binding.
    const Case cases[] = {
        {"row_changed", [](const ModelNotify& n) { n.row_changed(0); }, false},
        {"row_added", [](const ModelNotify& n) { n.row_added(0, 2); }, true},
        {"row_removed", [](const ModelNotify& n) { n.row_removed(1, 1); }, true},
        {"reset", [](const ModelNotify& n) { n.reset(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelNotify notify;
        BindingProbe<int> reads_count;
        reads_count.bind([&notify] {
            notify.track_row_count_changes();
            return 0;
        });
        reads_count.value();
        c.change(notify);
        EXPECT_EQ(reads_count.is_dirty(), c.reevaluates);
    }
}

TEST(ModelNotifyTest, StructuralChangeForgetsTrackedRowsUntilTheyAreReadAgain) {
    ModelNotify notify;
    // Switched off between the two evaluations, so that stops_reading depends on row 3 the first
    // time and on nothing the second time.
    bool reads_again = true;
    BindingProbe<int> stops_reading;
    stops_reading.bind([&] {
        if (reads_again) {
            notify.track_row_data_changes(3);
        }
        return 0;
    });
    BindingProbe<int> keeps_reading;
    bind_to_row(keeps_reading, notify, 3);
    stops_reading.value();
    keeps_reading.value();

    notify.row_added(0, 1);
    // Row numbers shift with the insertion: what was row 3 is now row 4. The old list is dropped,
    // and each binding adds the rows it still needs when it is next evaluated.
    EXPECT_EQ(notify.tracked_rows(), TrackedRows());
    reads_again = false;
    stops_reading.value();
    // This evaluation puts row 3 back on the list; the one before it did not.
    keeps_reading.value();
    EXPECT_EQ(stops_reading.evaluations, 2);
    EXPECT_EQ(keeps_reading.evaluations, 2);

    notify.row_changed(3);
    EXPECT_FALSE(stops_reading.is_dirty()) << "it did not read row 3 again";
    EXPECT_TRUE(keeps_reading.is_dirty());
}

TEST(ModelNotifyTest, ListenersReceiveEachNotificationWithItsArguments) {
    ModelNotify notify;
    RecordingListener listener;
    notify.attach_peer(listener.node);
    notify.row_changed(4);
    notify.row_added(2, 3);
    notify.row_removed(1, 2);
    notify.reset();
    EXPECT_EQ(listener.events,
              (std::vector<ModelEvent>{ModelEvent::changed(4), ModelEvent::added(2, 3),
                                       ModelEvent::removed(1, 2), ModelEvent::reset()}));
}

TEST(ModelNotifyTest, MostRecentlyAttachedListenerHearsFirst) {
    ModelNotify notify;
    std::vector<const char*> order;
    RecordingListener a;
    RecordingListener b;
    a.name = "A";
    b.name = "B";
    // Both listeners write to one shared list, since their separate event lists could not show who
    // was called first.
    a.order = &order;
    b.order = &order;
    notify.attach_peer(a.node);
    notify.attach_peer(b.node);
    notify.row_changed(0);
    EXPECT_EQ(order, (std::vector<const char*>{"B", "A"}));
}

TEST(ModelNotifyTest, AttachingToAnotherModelLeavesTheFirst) {
    ModelNotify first;
    ModelNotify second;
    RecordingListener a;
    RecordingListener b;
    first.attach_peer(a.node);
    first.attach_peer(b.node);
    // A node is attached to one notifier at a time, so this call takes it out of the first one's
    // list.
    second.attach_peer(a.node);

    first.row_changed(1);
    second.row_changed(2);
    EXPECT_EQ(a.events, (std::vector<ModelEvent>{ModelEvent::changed(2)}));
    EXPECT_EQ(b.events, (std::vector<ModelEvent>{ModelEvent::changed(1)}));
}

TEST(ModelNotifyTest, ListenerMayDetachItselfWhileBeingNotified) {
    ModelNotify notify;
    RecordingListener leaves;
    RecordingListener stays;
    notify.attach_peer(stays.node);
    // Attached last, so it is called first and removes itself while the other listener is still
    // waiting for its turn. Leaving must not cut the notification short.
    notify.attach_peer(leaves.node);
    leaves.on_event = [&leaves] { leaves.node.remove(); };

    notify.row_changed(0);
    notify.row_changed(1);
    EXPECT_EQ(leaves.events.size(), 1u);
    EXPECT_EQ(stays.events.size(), 2u);
}

TEST(ModelNotifyTest, DestroyingTheNotifierUnattachesListenersAndKeepsBindingsValid) {
    RecordingListener listener;
    BindingProbe<int> reader;
    {
        // Held by a pointer in its own scope, so that it is destroyed while a listener is attached
        // and a binding still depends on it.
        auto notify = std::make_unique<ModelNotify>();
        notify->attach_peer(listener.node);
        bind_to_row(reader, *notify, 0);
        reader.value();
    }
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(reader.is_dirty());
    // The binding is clean, so this returns the stored value. Evaluating it again would call into
    // the destroyed notifier.
    EXPECT_EQ(reader.value(), 0);

    // Attaching the same node elsewhere shows that it kept no link to the destroyed notifier.
    ModelNotify other;
    other.attach_peer(listener.node);
    other.row_changed(7);
    EXPECT_EQ(listener.events, (std::vector<ModelEvent>{ModelEvent::changed(7)}));
}

TEST(ModelNotifyTest, RowChangeAllocatesNothing) {
    ModelNotify notify;
    RecordingListener listener;
    // The listener stores each event in this vector; with room reserved, its own growth does not
    // show up in the count.
    listener.events.reserve(4);
    notify.attach_peer(listener.node);
    BindingProbe<int> reader;
    bind_to_row(reader, notify, 1);
    reader.value();

    // Created after the set-up, which may allocate, so that only the two notifications are
    // measured.
    AllocationCounter counter;
    notify.row_changed(1);
    notify.row_changed(2);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_TRUE(reader.is_dirty());
}

} // namespace
} // namespace korva
