// ModelNotify: the change notification that model implementations embed. It publishes every
// change in two ways: to bindings, through two value-less marker properties that a binding
// comes to depend on by reading the row count or a row, and to structural observers
// (repeaters), through a list of change listeners.
//
// Only bindings that read a changed row are marked dirty by a row change. A structural change
// (rows added or removed, a reset) marks every binding that read the model in any way and
// forgets the tracked rows; they are tracked again as bindings re-read them.
#pragma once

#include "core/models/detail/model_notify_inner.h"
#include "core/models/model_change_listener.h"
#include "core/models/model_tracker.h"
#include "core/models/tracked_rows.h"

#include <cstdint>
#include <memory>

namespace korva {

class ModelNotify {
public:
    // Allocates the record: no tracked rows, fresh markers, no listeners.
    ModelNotify();
    ModelNotify(const ModelNotify&) = delete;
    ModelNotify& operator=(const ModelNotify&) = delete;
    // Dependent bindings stay valid; attached listeners become unattached without being told.
    ~ModelNotify() = default;

    // Notifications, sent by the model after its data has changed.
    void row_changed(std::uint32_t row) const;
    void row_added(std::uint32_t index, std::uint32_t count) const;
    void row_removed(std::uint32_t index, std::uint32_t count) const;
    void reset() const;

    // The ModelTracker operations.
    void attach_peer(ModelPeerNode& peer) const;
    void track_row_count_changes() const;
    void track_row_data_changes(std::uint32_t row) const;
    void track_any_change() const;

    ModelTracker tracker() const { return ModelTracker::of(*this); }

    // A copy of the rows tracked now.
    TrackedRows tracked_rows() const { return *inner_->tracked_rows.borrow(); }

private:
    // What every structural change does before the listeners hear of it.
    void invalidate_everything() const;

    std::unique_ptr<detail::ModelNotifyInner> inner_;
};

} // namespace korva
