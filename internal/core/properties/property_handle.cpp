/*
 * Carries out the handle operations that move the dependency list head between the handle word and
 * an installed binding's holder. Installing a binding moves the head into the holder and detaching
 * moves it back, so the dependents outlast a change of binding. Marking and recording find the
 * head through dependencies(), which serves both states but is fatal while the lock is held.
 */
#include "core/properties/property_handle.h"

#include "core/base/fatal.h"
#include "core/properties/dependency_tracking.h"

namespace korva {

void PropertyHandle::recursion_detected() {
    fatal("Recursion detected");
}

void PropertyHandle::lock() const {
    check_unlocked();
    set_lock_flag(true);
}

void PropertyHandle::set_binding_impl(BindingHolder* holder) {
    const bool taken_over = access([holder](BindingHolder* installed) {
        return installed != nullptr && installed->vtable->intercept_set_binding(installed, holder);
    });
    if (taken_over) {
        return;
    }
    // Runs only after access has released the lock, since detach_binding is fatal on a locked
    // handle.
    remove_binding();
    // The handle now is the list head, without flags.
    const bool constant = detail::is_constant_head_word(handle_);
    detail::move_head(handle_, holder->dependencies.word());
    // A holder at 0x1000 is stored as 0x1002.
    handle_ = reinterpret_cast<std::uintptr_t>(holder) | binding_flag;
    if (!constant) {
        mark_dirty();
    }
}

BindingHolder* PropertyHandle::detach_binding() {
    if (is_locked()) [[unlikely]] {
        fatal("Recursion detected");
    }
    BindingHolder* holder = binding();
    if (holder != nullptr) {
        handle_ = 0;
        detail::move_head(holder->dependencies.word(), handle_);
    }
    return holder;
}

void PropertyHandle::remove_binding() {
    if (BindingHolder* holder = detach_binding()) {
        // The handle has already let go of the holder here, so a drop that reaches this property
        // finds it unlocked and without a binding.
        holder->vtable->binding_drop(holder);
    }
}

void PropertyHandle::set_constant() {
    std::uintptr_t& head = dependencies();
    if (detail::is_constant_head_word(head)) {
        return;
    }
    // The existing dependents stay linked to each other but are never notified by this
    // property again.
    detail::cut_first_back_link(head);
    head = detail::constant_head_word();
}

bool PropertyHandle::is_dirty() const {
    return access([](BindingHolder* holder) { return holder != nullptr && holder->dirty; });
}

std::uintptr_t& PropertyHandle::dependencies() const {
    if (is_locked()) [[unlikely]] {
        fatal("Recursion detected");
    }
    if (BindingHolder* holder = binding()) {
        return holder->dependencies.word();
    }
    return handle_;
}

void PropertyHandle::mark_dirty() const {
    const std::uintptr_t head = dependencies();
    if (detail::is_constant_head_word(head)) [[unlikely]] {
        // The property's debug name would follow; properties carry none.
        fatal("Constant property being changed ");
    }
    detail::mark_dependencies_dirty(head);
}

void PropertyHandle::record_dependency_of_current_binding() const {
    std::uintptr_t& head = dependencies();
    if (!detail::is_constant_head_word(head)) {
        detail::record_dependency_of_current_binding(head);
    }
}

std::optional<float> PropertyHandle::current_velocity() const {
    return access([](BindingHolder* holder) -> std::optional<float> {
        return holder != nullptr ? holder->vtable->velocity(holder) : std::nullopt;
    });
}

void PropertyHandle::release() {
    remove_binding();
    // The head must be back in handle_ by now, hence the order after remove_binding. Zeroing the
    // word then leaves no list for the second release, which ~PropertyHandle runs after ~Property
    // has called the first.
    detail::cut_first_back_link(handle_);
    handle_ = 0;
}

} // namespace korva
