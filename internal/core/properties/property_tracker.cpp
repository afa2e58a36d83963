/*
 * Supplies the inert table slots of trackers and lets a binding depend on a tracker through the
 * tracker's own list, so marks pass through it.
 */
#include "core/properties/property_tracker.h"

#include "core/properties/dependency_tracking.h"

namespace korva::detail {

void tracker_drop_nothing(BindingHolder*) {}

BindingResult tracker_evaluate_nothing(BindingHolder*, void*) {
    return BindingResult::KeepBinding;
}

void PropertyTrackerBase::register_as_dependency_to_current_binding() {
    if (CURRENT_BINDING != nullptr && !dep_nodes.is_empty()) {
        record_dependency_of_current_binding(dependencies.word());
    }
}

} // namespace korva::detail
