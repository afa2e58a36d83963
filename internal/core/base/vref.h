// Borrowed views of objects reached through an interface table, and the rule that finds a
// concrete type's table.
//
// An interface table is a constexpr struct of plain function pointers. Every concrete type has
// exactly one table per table kind, `static_vtable<VTable, T>`; the address of that table is
// the identity of T behind an erased view, which is what `downcast_pin` compares. A table kind
// says how its table for T is built by providing a static member template:
//
//     struct ItemVTable {
//         void (*render)(VRef<ItemVTable> self, ...);
//         ...
//         template <typename T>
//         static constexpr ItemVTable make() { return {&render_of<T>, ...}; }
//     };
//
// A kind whose tables cannot all come from one template may instead specialise
// `static_vtable` for its concrete types.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

template <typename VTable, typename T>
inline constexpr VTable static_vtable = VTable::template make<T>();

// A shared view: (table, address of the object). The object is pinned: views never outlive
// the handle or owner that keeps it where it is.
template <typename VTable>
class VRef {
public:
    constexpr VRef(const VTable* vtable, const void* instance)
        : vtable_(vtable)
        , instance_(instance) {}

    // The view of a concrete object through its type's own table.
    template <typename T>
    static constexpr VRef of(const T& object) {
        return VRef(&static_vtable<VTable, T>, &object);
    }

    constexpr const VTable* vtable() const { return vtable_; }
    constexpr const void* as_ptr() const { return instance_; }

    // The object as a T when the view's table is T's table, otherwise nullptr. Two types with
    // identical layouts still have different tables, so this never confuses them.
    template <typename T>
    const T* downcast_pin() const {
        return vtable_ == &static_vtable<VTable, T> ? static_cast<const T*>(instance_) : nullptr;
    }

    friend constexpr bool operator==(const VRef&, const VRef&) = default;

private:
    const VTable* vtable_;
    const void* instance_;
};

// The same for mutable access; converts to the shared view.
template <typename VTable>
class VRefMut {
public:
    constexpr VRefMut(const VTable* vtable, void* instance)
        : vtable_(vtable)
        , instance_(instance) {}

    template <typename T>
    static constexpr VRefMut of(T& object) {
        return VRefMut(&static_vtable<VTable, T>, &object);
    }

    constexpr const VTable* vtable() const { return vtable_; }
    constexpr void* as_ptr() const { return instance_; }

    template <typename T>
    T* downcast_pin() const {
        return vtable_ == &static_vtable<VTable, T> ? static_cast<T*>(instance_) : nullptr;
    }

    constexpr operator VRef<VTable>() const { return VRef<VTable>(vtable_, instance_); }

    friend constexpr bool operator==(const VRefMut&, const VRefMut&) = default;

private:
    const VTable* vtable_;
    void* instance_;
};

// A field of some base record, described by its table and byte offset so that static arrays
// can list the parts of a record (a component's items) without naming their types.
template <typename VTable>
struct VOffset {
    const VTable* vtable;
    std::size_t offset;

    // The field of type T at offset (usually `offsetof(Base, field)`).
    template <typename T>
    static constexpr VOffset of(std::size_t field_offset) {
        return VOffset{&static_vtable<VTable, T>, field_offset};
    }

    VRef<VTable> apply(const void* base) const {
        return VRef<VTable>(vtable, static_cast<const std::uint8_t*>(base) + offset);
    }
    VRefMut<VTable> apply_mut(void* base) const {
        return VRefMut<VTable>(vtable, static_cast<std::uint8_t*>(base) + offset);
    }
};

} // namespace korva
