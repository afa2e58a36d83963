// Counted handles to heap blocks whose data is reached through an interface table: the strong
// `VRc`, the weak `VWeak`, and `VRcMapped` / `VWeakMapped`, which keep a whole block alive while
// pointing at a part of its data (a sub-component, an item).
//
// `VRc<VTable, T>` knows the concrete type; `VRc<VTable>` (T = Dyn) is the same pointer with the
// type erased, everything being reached through the table stored in the block. The typed handle
// converts to the erased one implicitly; `downcast<T>()` goes back when the table is T's.
// `VRc<VTable, T>::make` builds T in place in a new block, with `static_vtable<VTable, T>` (see
// core/vref.h) as its table.
//
// A table kept in a block must satisfy VTableMetaDropInPlace: members `drop_in_place`, which
// destroys the data and reports its layout, and `dealloc`, which frees the block. They are
// reached by name, so they may sit anywhere in the table; `vrc_drop_in_place<VTable, T>` and
// `vrc_dealloc<VTable>` are the usual entries.
//
// Copying a handle is a clone (one atomic increment); moving leaves the source empty, and an
// emptied `VRc` may only be destroyed or assigned to. Counts change with sequentially
// consistent read-modify-write operations.
#pragma once

#include "core/base/allocator.h"
#include "core/base/detail/vrc_inner.h"
#include "core/base/fatal.h"
#include "core/base/heap_owner.h"
#include "core/base/memory_layout.h"
#include "core/base/vref.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace korva {

// The data type of a type-erased handle.
struct Dyn;

template <typename VTable>
concept VTableMetaDropInPlace = requires(const VTable& vtable, VRefMut<VTable> data,
                                         std::uint8_t* block, Layout layout) {
    { vtable.drop_in_place(data) } -> std::same_as<Layout>;
    { vtable.dealloc(&vtable, block, layout) } -> std::same_as<void>;
};

// The destruction entries for a table whose T needs nothing beyond its destructor.
template <typename VTable, typename T>
Layout vrc_drop_in_place(VRefMut<VTable> data) {
    std::destroy_at(std::launder(static_cast<T*>(data.as_ptr())));
    return Layout::of<T>();
}

template <typename VTable>
void vrc_dealloc(const VTable*, std::uint8_t* block, Layout) {
    heap_deallocate(block);
}

template <typename VTable, typename T = Dyn>
class VRc;
template <typename VTable, typename T = Dyn>
class VWeak;
template <typename VTable, typename U>
class VRcMapped;
template <typename VTable, typename U>
class VWeakMapped;

namespace detail {

// Shared by every T of one table kind, so that each component type does not get its own copy.
template <typename VTable>
void vrc_destroy_data(VRcInner<VTable>* inner) {
    static_assert(VTableMetaDropInPlace<VTable>);
    const VTable* vtable = inner->vtable;
    void* data = inner->data();
    const Layout data_layout = vtable->drop_in_place(VRefMut<VTable>(vtable, data));
    const std::optional<Layout> block = vrc_block_layout(data_layout);
    if (!block) [[unlikely]] {
        fatal("called `Result::unwrap()` on an `Err` value");
    }
    // Surviving weak handles must be able to free the block without asking the destroyed data
    // for its layout, so it is kept in the dead data area.
    if (inner->weak_ref.load() > 1) {
        std::construct_at(static_cast<Layout*>(data), *block);
    }
    if (inner->weak_ref.fetch_sub(1) == 1) {
        vtable->dealloc(vtable, inner->block(), *block);
    }
}

template <typename VTable>
void vrc_release_strong(VRcInner<VTable>* inner) {
    if (inner->strong_ref.fetch_sub(1) == 1) {
        vrc_destroy_data(inner);
    }
}

template <typename VTable>
void vrc_release_weak(VRcInner<VTable>* inner) {
    if (inner->weak_ref.fetch_sub(1) != 1) {
        return;
    }
    // The last strong handle has left the block's layout where the data was.
    const Layout block = *std::launder(static_cast<const Layout*>(inner->data()));
    inner->vtable->dealloc(inner->vtable, inner->block(), block);
}

} // namespace detail

template <typename VTable, typename T>
class VRc {
    static constexpr bool is_dyn = std::is_same_v<T, Dyn>;
    using Inner = detail::VRcInner<VTable>;
    // What map and map_dyn hand to their function: the data itself, or its erased view.
    using Access = std::conditional_t<is_dyn, VRef<VTable>, T&>;

public:
    // Allocates a block holding T built from args; strong and weak counts start at 1.
    template <typename... Args>
    requires(!is_dyn) [[nodiscard]] static VRc make(Args&&... args) {
        static_assert(VTableMetaDropInPlace<VTable>);
        constexpr std::optional<Layout> block = detail::vrc_block_layout(Layout::of<T>());
        static_assert(block.has_value(), "the type is too large or too strictly aligned");
        void* memory = heap_try_allocate_for_instance(
            &static_vtable<VTable, T>, heap_owner_type_name<T>(), block->size, block->align);
        if (memory == nullptr) [[unlikely]] {
            fatal("called `Option::unwrap()` on a `None` value");
        }
        Inner* inner = ::new (memory) Inner{&static_vtable<VTable, T>, {1}, {1}, data_offset};
        ::new (inner->data()) T(std::forward<Args>(args)...);
        return VRc(inner);
    }

    VRc(const VRc& other)
        : inner_(other.inner_) {
        retain();
    }
    VRc(VRc&& other) noexcept
        : inner_(std::exchange(other.inner_, nullptr)) {}

    // Erases the type.
    template <typename U>
    requires(is_dyn && !std::is_same_v<U, Dyn>) VRc(const VRc<VTable, U>& other)
        : inner_(other.inner_) {
        retain();
    }
    template <typename U>
    requires(is_dyn && !std::is_same_v<U, Dyn>) VRc(VRc<VTable, U>&& other)
    noexcept
        : inner_(std::exchange(other.inner_, nullptr)) {}

    VRc& operator=(const VRc& other) {
        VRc(other).swap(*this);
        return *this;
    }
    VRc& operator=(VRc&& other) noexcept {
        VRc(std::move(other)).swap(*this);
        return *this;
    }

    ~VRc() {
        if (inner_ != nullptr) {
            detail::vrc_release_strong(inner_);
        }
    }

    void swap(VRc& other) noexcept { std::swap(inner_, other.inner_); }

    VRc clone() const { return *this; }

    VWeak<VTable, T> downgrade() const {
        inner_->weak_ref.fetch_add(1);
        return VWeak<VTable, T>(inner_);
    }

    // The data stays where it is for as long as any handle to the block exists.
    VRef<VTable> borrow() const { return VRef<VTable>(inner_->vtable, data()); }
    VRef<VTable> borrow_pin() const { return borrow(); }

    const VTable* vtable() const { return inner_->vtable; }

    T* get() const requires(!is_dyn) { return data(); }
    T& operator*() const requires(!is_dyn) { return *data(); }
    T* operator->() const requires(!is_dyn) { return data(); }

    // The typed handle when the block's table is U's table.
    template <typename U>
    requires is_dyn std::optional<VRc<VTable, U>> downcast()
    const {
        if (inner_->vtable != &static_vtable<VTable, U>) {
            return std::nullopt;
        }
        retain();
        return VRc<VTable, U>(inner_);
    }

    // A handle to the part that f (taking the data, or its view for an erased handle) returns
    // a reference to.
    template <typename F>
    auto map(F&& f) const {
        auto& part = std::forward<F>(f)(access());
        using U = std::remove_reference_t<decltype(part)>;
        return VRcMapped<VTable, U>(VRc<VTable>(*this), &part);
    }

    // The same for an f that may fail by returning nullptr.
    template <typename F>
    auto map_dyn(F&& f) const {
        auto* part = std::forward<F>(f)(access());
        using U = std::remove_pointer_t<decltype(part)>;
        if (part == nullptr) {
            return std::optional<VRcMapped<VTable, U>>();
        }
        return std::optional<VRcMapped<VTable, U>>(VRcMapped<VTable, U>(VRc<VTable>(*this), part));
    }

    std::uint32_t strong_count() const { return inner_->strong_ref.load(); }
    // The weak handles only, not the one the strong handles share.
    std::uint32_t weak_count() const { return inner_->weak_ref.load() - 1; }

    // Identity: both handles own the same block.
    template <typename U>
    bool operator==(const VRc<VTable, U>& other) const {
        return inner_ == other.inner_;
    }

private:
    template <typename, typename>
    friend class VRc;
    template <typename, typename>
    friend class VWeak;

    static constexpr std::uint32_t data_offset =
        detail::vrc_data_offset(alignof(std::conditional_t<is_dyn, char, T>));

    // Adopts one strong count.
    explicit VRc(Inner* inner)
        : inner_(inner) {}

    void retain() const { inner_->strong_ref.fetch_add(1); }

    auto data() const {
        if constexpr (is_dyn) {
            return static_cast<const void*>(inner_->data());
        } else {
            return std::launder(static_cast<T*>(static_cast<void*>(inner_->block() + data_offset)));
        }
    }

    Access access() const {
        if constexpr (is_dyn) {
            return borrow();
        } else {
            return *data();
        }
    }

    Inner* inner_;
};

template <typename VTable, typename T>
class VWeak {
    static constexpr bool is_dyn = std::is_same_v<T, Dyn>;
    using Inner = detail::VRcInner<VTable>;

public:
    // Empty: refers to no block, and touches no memory when cloned, upgraded or dropped.
    VWeak() = default;

    VWeak(const VWeak& other)
        : inner_(other.inner_) {
        retain();
    }
    VWeak(VWeak&& other) noexcept
        : inner_(std::exchange(other.inner_, nullptr)) {}

    template <typename U>
    requires(is_dyn && !std::is_same_v<U, Dyn>) VWeak(const VWeak<VTable, U>& other)
        : inner_(other.inner_) {
        retain();
    }
    template <typename U>
    requires(is_dyn && !std::is_same_v<U, Dyn>) VWeak(VWeak<VTable, U>&& other)
    noexcept
        : inner_(std::exchange(other.inner_, nullptr)) {}

    VWeak& operator=(const VWeak& other) {
        VWeak(other).swap(*this);
        return *this;
    }
    VWeak& operator=(VWeak&& other) noexcept {
        VWeak(std::move(other)).swap(*this);
        return *this;
    }

    ~VWeak() {
        if (inner_ != nullptr) {
            detail::vrc_release_weak(inner_);
        }
    }

    void swap(VWeak& other) noexcept { std::swap(inner_, other.inner_); }

    VWeak clone() const { return *this; }

    // None when empty or when the data is gone. The check and the increment are separate
    // steps: component handles are used from one thread only.
    std::optional<VRc<VTable, T>> upgrade() const {
        if (inner_ == nullptr || inner_->strong_ref.load() == 0) {
            return std::nullopt;
        }
        inner_->strong_ref.fetch_add(1);
        return VRc<VTable, T>(inner_);
    }

    // Identity: both refer to the same block, or both are empty.
    template <typename U>
    bool operator==(const VWeak<VTable, U>& other) const {
        return inner_ == other.inner_;
    }

private:
    template <typename, typename>
    friend class VRc;
    template <typename, typename>
    friend class VWeak;

    // Adopts one weak count.
    explicit VWeak(Inner* inner)
        : inner_(inner) {}

    void retain() const {
        if (inner_ != nullptr) {
            inner_->weak_ref.fetch_add(1);
        }
    }

    Inner* inner_ = nullptr;
};

// A strong handle to a block together with the address of a U inside its data.
template <typename VTable, typename U>
class VRcMapped {
public:
    U* get() const { return part_; }
    U& operator*() const { return *part_; }
    U* operator->() const { return part_; }

    // The handle of the whole block.
    const VRc<VTable>& origin() const { return origin_; }

    VWeakMapped<VTable, U> downgrade() const {
        return VWeakMapped<VTable, U>(origin_.downgrade(), part_);
    }

private:
    template <typename, typename>
    friend class VRc;
    template <typename, typename>
    friend class VWeakMapped;

    VRcMapped(VRc<VTable> origin, U* part)
        : origin_(std::move(origin))
        , part_(part) {}

    VRc<VTable> origin_;
    U* part_;
};

// A weak handle to a block together with the address of a U inside its data.
template <typename VTable, typename U>
class VWeakMapped {
public:
    VWeakMapped() = default;

    std::optional<VRcMapped<VTable, U>> upgrade() const {
        std::optional<VRc<VTable>> origin = weak_.upgrade();
        if (!origin) {
            return std::nullopt;
        }
        return VRcMapped<VTable, U>(std::move(*origin), part_);
    }
    // The weak handle to the whole block.
    const VWeak<VTable>& origin() const { return weak_; }

private:
    template <typename, typename>
    friend class VRcMapped;

    VWeakMapped(VWeak<VTable> weak, U* part)
        : weak_(std::move(weak))
        , part_(part) {}

    VWeak<VTable> weak_;
    U* part_ = nullptr;
};

namespace detail {
struct AnyVTable;
} // namespace detail
static_assert(sizeof(VRc<detail::AnyVTable>) == sizeof(void*));
static_assert(sizeof(VWeak<detail::AnyVTable>) == sizeof(void*));
static_assert(sizeof(VRcMapped<detail::AnyVTable, int>) == 2 * sizeof(void*));
static_assert(sizeof(VWeakMapped<detail::AnyVTable, int>) == 2 * sizeof(void*));

} // namespace korva
