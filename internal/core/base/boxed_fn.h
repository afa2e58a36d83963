// BoxedFn: an owned, type-erased function object, two words: the object's address and its
// interface table (destroy, size, alignment, call). Callback handlers, timer actions and the
// context's log handler are boxed this way instead of in std::function, whose storage policy
// is not ours to control. A function object without state (a captureless lambda) occupies no
// heap block: its address is a marker and a fresh object is made for each call.
#pragma once

#include "core/base/allocator.h"
#include "core/base/heap_owner.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace korva {

template <typename Signature>
class BoxedFn;

template <typename Ret, typename... Args>
class BoxedFn<Ret(Args...)> {
public:
    struct VTable {
        // Destroys the object and frees its block.
        void (*destroy)(void* object);
        std::size_t size;
        std::size_t align;
        Ret (*call)(void* object, Args... args);
    };

    // Empty: holds nothing and must not be called.
    BoxedFn() = default;

    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, BoxedFn> &&
             std::is_invocable_r_v<Ret, std::decay_t<F>&, Args...>) explicit BoxedFn(F&& function)
        : vtable_(&vtable_for<std::decay_t<F>>) {
        using Fn = std::decay_t<F>;
        if constexpr (is_stateless<Fn>) {
            object_ = stateless_marker();
        } else {
            object_ = new (heap_allocate_for(HeapOwner::Callback, sizeof(Fn), alignof(Fn)))
                Fn(std::forward<F>(function));
        }
    }

    BoxedFn(const BoxedFn&) = delete;
    BoxedFn& operator=(const BoxedFn&) = delete;
    BoxedFn(BoxedFn&& other) noexcept
        : object_(std::exchange(other.object_, nullptr))
        , vtable_(std::exchange(other.vtable_, nullptr)) {}
    BoxedFn& operator=(BoxedFn&& other) noexcept {
        BoxedFn old(std::move(*this));
        object_ = std::exchange(other.object_, nullptr);
        vtable_ = std::exchange(other.vtable_, nullptr);
        return *this;
    }
    ~BoxedFn() { reset(); }

    explicit operator bool() const { return object_ != nullptr; }

    // Like a function pointer, calling does not change the handle, whatever the object does.
    Ret operator()(Args... args) const {
        return vtable_->call(object_, std::forward<Args>(args)...);
    }

    void reset() {
        if (object_ != nullptr) {
            void* object = std::exchange(object_, nullptr);
            std::exchange(vtable_, nullptr)->destroy(object);
        }
    }

    // Whether the held object has a heap block of its own.
    bool owns_block() const { return object_ != nullptr && object_ != stateless_marker(); }

private:
    template <typename Fn>
    static constexpr bool is_stateless = std::is_empty_v<Fn>&&
        std::is_trivially_default_constructible_v<Fn>&& std::is_trivially_destructible_v<Fn>;

    static void* stateless_marker() {
        static char marker;
        return &marker;
    }

    template <typename Fn>
    static void destroy(void* object) {
        if constexpr (!is_stateless<Fn>) {
            static_cast<Fn*>(object)->~Fn();
            heap_deallocate(object);
        }
    }

    template <typename Fn>
    static Ret call(void* object, Args... args) {
        if constexpr (is_stateless<Fn>) {
            Fn function{};
            return invoke(function, std::forward<Args>(args)...);
        } else {
            return invoke(*static_cast<Fn*>(object), std::forward<Args>(args)...);
        }
    }

    // A function object whose result the signature discards may return anything.
    template <typename Fn>
    static Ret invoke(Fn& function, Args... args) {
        if constexpr (std::is_void_v<Ret>) {
            function(std::forward<Args>(args)...);
        } else {
            return function(std::forward<Args>(args)...);
        }
    }

    template <typename Fn>
    static constexpr VTable vtable_for{&destroy<Fn>, sizeof(Fn), alignof(Fn), &call<Fn>};

    void* object_ = nullptr;
    const VTable* vtable_ = nullptr;
};

static_assert(sizeof(BoxedFn<void()>) == 2 * sizeof(void*));

} // namespace korva
