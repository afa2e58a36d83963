/*
 * Checks a tracker that stands for a notifier: listeners attached and rows tracked through it are
 * registered with the notifier it was made from. The empty tracker stands for no notifier, so
 * calls on it have no effect.
 */
#include "core/models/model_notify.h"
#include "core/models/model_tracker.h"
#include "support/model_test_support.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

using testing::BindingProbe;
using testing::RecordingListener;

TEST(ModelTrackerTest, ReachesTheTrackerItWasMadeFrom) {
    ModelNotify notify;
    const ModelTracker tracker = ModelTracker::of(notify);
    RecordingListener listener;
    tracker.attach_peer(listener.node);
    BindingProbe<int> reader;
    reader.bind([&tracker] {
        tracker.track_row_data_changes(2);
        return 0;
    });
    reader.value();

    notify.row_changed(2);
    EXPECT_EQ(listener.events.size(), 1u);
    EXPECT_TRUE(reader.is_dirty());
    // Trackers compare by the notifier behind them, so two obtained separately are equal.
    EXPECT_EQ(tracker, notify.tracker());
    EXPECT_NE(tracker, ModelTracker::empty());
}

TEST(ModelTrackerTest, EmptyTrackerAttachesAndTracksNothing) {
    ModelNotify notify;
    RecordingListener listener;
    notify.attach_peer(listener.node);
    // Attaching to another notifier would move the node; the empty tracker must leave it attached.
    ModelTracker::empty().attach_peer(listener.node);
    notify.row_changed(0);
    EXPECT_EQ(listener.events.size(), 1u) << "the node stays where it was";

    RecordingListener unattached;
    ModelTracker::empty().attach_peer(unattached.node);
    EXPECT_FALSE(unattached.node.is_linked());

    BindingProbe<int> reader;
    reader.bind([] {
        // Called during an evaluation, so there is a binding that could register; still nothing
        // may be recorded for it.
        ModelTracker::empty().track_any_change();
        ModelTracker::empty().track_row_count_changes();
        ModelTracker::empty().track_row_data_changes(0);
        return 0;
    });
    reader.value();
    EXPECT_FALSE(reader.is_dirty());
}

} // namespace
} // namespace korva
