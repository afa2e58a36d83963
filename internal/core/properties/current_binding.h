// The binding whose evaluation is running: the one implicit context of dependency tracking.
// Every tracked read records a dependency of CURRENT_BINDING on the property read; null means
// plain code is running and nothing is recorded.
#pragma once

#include <type_traits>
#include <utility>

namespace korva {

struct BindingHolder;

inline constinit BindingHolder* CURRENT_BINDING = nullptr;

namespace current_binding_storage {

// Runs f with CURRENT_BINDING set to binding (null: record nothing) and restores the previous
// binding afterwards.
template <typename F>
decltype(auto) set(BindingHolder* binding, F&& f) {
    struct Restore {
        BindingHolder* saved;
        ~Restore() { CURRENT_BINDING = saved; }
    } restore{CURRENT_BINDING};
    CURRENT_BINDING = binding;
    return std::forward<F>(f)();
}

// Calls f with the current binding; does nothing when there is none.
template <typename F>
void with(F&& f) {
    if (CURRENT_BINDING != nullptr) {
        std::forward<F>(f)(CURRENT_BINDING);
    }
}

} // namespace current_binding_storage
} // namespace korva
