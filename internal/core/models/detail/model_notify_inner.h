// The heap record of a ModelNotify. It has a fixed address of its own, because the bindings
// that depend on the markers and the listener nodes point into it, while the model around the
// ModelNotify may be built elsewhere first.
#pragma once

#include "core/base/checked_cell.h"
#include "core/models/model_change_listener.h"
#include "core/models/tracked_rows.h"
#include "core/properties/dependency_list.h"
#include "core/properties/property.h"

namespace korva::detail {

struct ModelNotifyInner {
    CheckedCell<TrackedRows> tracked_rows;
    // Read by bindings that depend on the row count.
    Property<void> row_count_marker;
    // Read by bindings that depend on the data of the rows in tracked_rows.
    Property<void> row_data_marker;
    DependencyListHead<ModelChangeListener> peers;
};

} // namespace korva::detail
