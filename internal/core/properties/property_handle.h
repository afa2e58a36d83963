// The one-word handle of a property. It encodes, in one machine word:
//   bit 0: the lock flag, set while the runtime works on this property's binding or value;
//          finding it set on entry means re-entrance, the fatal "Recursion detected";
//   bit 1: the binding flag; when set, the word without its two low bits is the address of the
//          property's BindingHolder, which then also holds the dependency list head;
//   otherwise the word (without the lock flag) is the head of the dependency list itself.
// Holders and dependency nodes are at least word-aligned, so the two low bits are free.
#pragma once

#include "core/properties/binding_holder.h"
#include "core/properties/current_binding.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace korva {

class PropertyHandle {
public:
    PropertyHandle() = default;
    PropertyHandle(const PropertyHandle&) = delete;
    PropertyHandle& operator=(const PropertyHandle&) = delete;
    ~PropertyHandle() { release(); }

    // Calls f with the installed binding (or null) while the property is locked.
    template <typename F>
    decltype(auto) access(F&& f) const {
        lock();
        struct Unlock {
            const PropertyHandle* handle;
            ~Unlock() { handle->set_lock_flag(false); }
        } unlock{this};
        return std::forward<F>(f)(binding());
    }

    // Evaluates a dirty binding into *value; the first step of every read. A clean read only
    // looks at the handle and the binding's dirty flag. The evaluation is inlined into the
    // read, so that a chain of bindings nests one frame per link (the binding's own) rather
    // than two.
    [[gnu::always_inline]] void update(void* value) const {
        const std::uintptr_t word = handle_;
        if ((word & (lock_flag | binding_flag)) == 0) {
            return;
        }
        if ((word & lock_flag) != 0) [[unlikely]] {
            recursion_detected();
        }
        BindingHolder* holder = binding_of_word(word);
        if (!holder->dirty) {
            return;
        }
        handle_ = word | lock_flag;
        // The evaluation records afresh whatever it reads.
        holder->dep_nodes.clear();
        BindingHolder* const saved = CURRENT_BINDING;
        CURRENT_BINDING = holder;
        const BindingResult result = holder->vtable->evaluate(holder, value);
        CURRENT_BINDING = saved;
        // Cleared after the evaluation, so a dirty mark raised while it ran is overwritten.
        holder->dirty = false;
        handle_ = word;
        if (result == BindingResult::RemoveBinding) [[unlikely]] {
            const_cast<PropertyHandle*>(this)->remove_binding();
        }
    }

    // Installs holder (taking ownership), unless the installed binding takes it over.
    void set_binding_impl(BindingHolder* holder);
    // Drops the installed binding, if any; the last computed value stays.
    void remove_binding();
    // Takes the installed binding out of the handle, moving the dependency list back into the
    // handle, and returns it (null when there was none). The caller owns the holder.
    BindingHolder* detach_binding();
    // From now on the property never changes and records no dependents.
    void set_constant();

    void set_lock_flag(bool locked) const {
        handle_ = locked ? handle_ | lock_flag : handle_ & ~lock_flag;
    }
    bool is_locked() const { return (handle_ & lock_flag) != 0; }
    // The fatal "Recursion detected" when the property is locked.
    void check_unlocked() const {
        if (is_locked()) [[unlikely]] {
            recursion_detected();
        }
    }
    bool has_binding() const { return (handle_ & binding_flag) != 0; }
    // True when a binding is installed and must be evaluated before the next read.
    bool is_dirty() const;

    // The word that heads the dependency list: the handle itself, or the installed binding's
    // `dependencies`. Fatal while the property is locked.
    std::uintptr_t& dependencies() const;

    // Notifies every dependent as if the value had changed.
    void mark_dirty() const;

    // Records that the binding being evaluated depends on this property.
    void register_as_dependency_to_current_binding() const {
        if (CURRENT_BINDING != nullptr) {
            record_dependency_of_current_binding();
        }
    }

    // The speed of the installed animation, none without one.
    std::optional<float> current_velocity() const;

    // Removes the binding and cuts the dependents loose, as the property's destruction does:
    // their nodes stay linked to each other and are freed later by their own bindings.
    void release();

private:
    static constexpr std::uintptr_t lock_flag = 1;
    static constexpr std::uintptr_t binding_flag = 2;

    static BindingHolder* binding_of_word(std::uintptr_t word) {
        return reinterpret_cast<BindingHolder*>(word & ~(lock_flag | binding_flag));
    }
    BindingHolder* binding() const {
        return (handle_ & binding_flag) != 0 ? binding_of_word(handle_) : nullptr;
    }
    [[noreturn]] static void recursion_detected();
    void lock() const;
    void record_dependency_of_current_binding() const;

    mutable std::uintptr_t handle_ = 0;
};

static_assert(sizeof(PropertyHandle) == sizeof(void*));

} // namespace korva
