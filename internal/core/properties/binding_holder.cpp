/*
 * Supplies the do-nothing bodies for optional binding operations, so a table slot holds a callable
 * function even without a hook.
 */
#include "core/properties/binding_holder.h"

namespace korva::detail {

void binding_mark_dirty_nothing(BindingHolder*, bool) {}

bool binding_intercept_set_nothing(BindingHolder*, const void*) {
    return false;
}

bool binding_intercept_set_binding_nothing(BindingHolder*, BindingHolder*) {
    return false;
}

std::optional<float> binding_no_velocity(const BindingHolder*) {
    return std::nullopt;
}

} // namespace korva::detail
