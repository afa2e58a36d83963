/*
 * Turns a model's changes into dirty marks for bindings first and listener calls second, so
 * dependent bindings are already stale when a listener runs. The track functions feed this: while
 * a binding is evaluated they read the markers and record rows. row_changed later consults those
 * rows, and a structural change wipes them.
 */
#include "core/models/model_notify.h"

#include "core/properties/current_binding.h"

namespace korva {

ModelNotify::ModelNotify()
    : inner_(std::make_unique<detail::ModelNotifyInner>()) {}

void ModelNotify::row_changed(std::uint32_t row) const {
    {
        // One marker serves all rows: with rows 2 and 5 tracked, a change to 5 also dirties a
        // binding that read just 2, while a change to 3 dirties none. The borrow ends before the
        // peers run, since a listener may cause reads that track rows through borrow_mut.
        const CheckedCell<TrackedRows>::Ref tracked = inner_->tracked_rows.borrow();
        if (tracked->contains(row)) {
            inner_->row_data_marker.mark_dirty();
        }
    }
    inner_->peers.for_each([row](const ModelChangeListener& peer) { peer.row_changed(row); });
}

void ModelNotify::row_added(std::uint32_t index, std::uint32_t count) const {
    invalidate_everything();
    inner_->peers.for_each(
        [index, count](const ModelChangeListener& peer) { peer.row_added(index, count); });
}

void ModelNotify::row_removed(std::uint32_t index, std::uint32_t count) const {
    invalidate_everything();
    inner_->peers.for_each(
        [index, count](const ModelChangeListener& peer) { peer.row_removed(index, count); });
}

void ModelNotify::reset() const {
    invalidate_everything();
    inner_->peers.for_each([](const ModelChangeListener& peer) { peer.reset(); });
}

void ModelNotify::invalidate_everything() const {
    inner_->row_count_marker.mark_dirty();
    inner_->tracked_rows.borrow_mut()->clear();
    inner_->row_data_marker.mark_dirty();
}

void ModelNotify::attach_peer(ModelPeerNode& peer) const {
    inner_->peers.append(peer);
}

void ModelNotify::track_row_count_changes() const {
    inner_->row_count_marker.get();
}

void ModelNotify::track_row_data_changes(std::uint32_t row) const {
    // Reads outside a binding must not grow the list, as nothing would depend on them.
    if (CURRENT_BINDING == nullptr) {
        return;
    }
    inner_->tracked_rows.borrow_mut()->insert(row);
    inner_->row_data_marker.get();
}

void ModelNotify::track_any_change() const {
    inner_->row_count_marker.get();
    if (CURRENT_BINDING == nullptr) {
        return;
    }
    inner_->tracked_rows.borrow_mut()->set_all_rows();
    inner_->row_data_marker.get();
}

} // namespace korva
