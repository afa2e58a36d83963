// ModelTracker: how bindings and listeners attach to a model. A binding that reads a model's
// row count or one of its rows calls the matching track operation first, so that the model can
// mark it dirty when that changes; a repeater attaches its listener node as a peer. Models
// that never change hand out the empty tracker, whose operations do nothing.
#pragma once

#include "core/base/vref.h"
#include "core/models/model_change_listener.h"

#include <cstddef>
#include <cstdint>

namespace korva {

struct ModelTrackerVTable {
    // Links the node at the front of the model's listener list, out of any list it was in.
    void (*attach_peer)(const void* self, ModelPeerNode& peer);
    // Makes the binding being evaluated depend on the row count.
    void (*track_row_count_changes)(const void* self);
    // Makes the binding being evaluated depend on the data of one row.
    void (*track_row_data_changes)(const void* self, std::uint32_t row);
    // Makes the binding being evaluated depend on the row count and on every row.
    void (*track_any_change)(const void* self);

    template <typename T>
    static constexpr ModelTrackerVTable make() {
        return {
            [](const void* self, ModelPeerNode& peer) {
                static_cast<const T*>(self)->attach_peer(peer);
            },
            [](const void* self) { static_cast<const T*>(self)->track_row_count_changes(); },
            [](const void* self, std::uint32_t row) {
                static_cast<const T*>(self)->track_row_data_changes(row);
            },
            [](const void* self) { static_cast<const T*>(self)->track_any_change(); },
        };
    }
};

static_assert(offsetof(ModelTrackerVTable, attach_peer) == 0 * sizeof(void*));
static_assert(offsetof(ModelTrackerVTable, track_row_count_changes) == 1 * sizeof(void*));
static_assert(offsetof(ModelTrackerVTable, track_row_data_changes) == 2 * sizeof(void*));
static_assert(offsetof(ModelTrackerVTable, track_any_change) == 3 * sizeof(void*));
static_assert(sizeof(ModelTrackerVTable) == 4 * sizeof(void*));

// The tracker of models that never change.
struct EmptyModelTracker {
    void attach_peer(ModelPeerNode&) const {}
    void track_row_count_changes() const {}
    void track_row_data_changes(std::uint32_t) const {}
    void track_any_change() const {}
};

inline constexpr EmptyModelTracker EMPTY_MODEL_TRACKER{};

// A reference to a model's tracker: the tracker and its table.
class ModelTracker {
public:
    template <typename T>
    static ModelTracker of(const T& tracker) {
        return ModelTracker(&tracker, &static_vtable<ModelTrackerVTable, T>);
    }
    static ModelTracker empty() { return of(EMPTY_MODEL_TRACKER); }

    void attach_peer(ModelPeerNode& peer) const { vtable_->attach_peer(object_, peer); }
    void track_row_count_changes() const { vtable_->track_row_count_changes(object_); }
    void track_row_data_changes(std::uint32_t row) const {
        vtable_->track_row_data_changes(object_, row);
    }
    void track_any_change() const { vtable_->track_any_change(object_); }

    // The same tracker object through the same table.
    friend bool operator==(const ModelTracker&, const ModelTracker&) = default;

private:
    ModelTracker(const void* object, const ModelTrackerVTable* vtable)
        : object_(object)
        , vtable_(vtable) {}

    const void* object_;
    const ModelTrackerVTable* vtable_;
};

} // namespace korva
