// Rc and Weak: the plain counted pointers of the runtime (the context, timer lists, and other
// shared records reached from one thread). One heap block holds both counts and the value; the
// value is destroyed with the last Rc, the block is freed with the last Rc or Weak. The counts
// are not atomic: everything that uses them runs on the one event-loop thread.
//
// The value never moves while any Rc exists, so pinned objects (properties, cells) may live
// inside it.
#pragma once

#include "core/base/allocator.h"

#include <cstdint>
#include <new>
#include <optional>
#include <utility>

namespace korva {

namespace detail {

// The header comes first and knows how to destroy the value, so that handles can be released
// where the value's type is incomplete.
struct RcHeader {
    void (*destroy_value)(RcHeader* header);
    std::uint32_t strong = 1;
    // Weak handles plus one held by all strong handles together.
    std::uint32_t weak = 1;
};

template <typename T>
struct RcBox : RcHeader {
    template <typename... Args>
    explicit RcBox(Args&&... args)
        : RcHeader{&destroy}
        , value(std::forward<Args>(args)...) {}

    static void destroy(RcHeader* header) { static_cast<RcBox*>(header)->value.~T(); }

    T value;
};

inline void release_weak_count(RcHeader* header) {
    if (--header->weak == 0) {
        heap_deallocate(header);
    }
}

// Gives back one strong count. The last one destroys the value; the value's destructor may drop
// Weak handles to its own block, so the strong handles' share of the weak count keeps the block
// until it has finished.
inline void release_strong_count(RcHeader* header) {
    if (--header->strong != 0) {
        return;
    }
    header->destroy_value(header);
    release_weak_count(header);
}

} // namespace detail

template <typename T>
class Weak;

template <typename T>
class Rc {
public:
    template <typename... Args>
    static Rc make(Args&&... args) {
        void* block = heap_allocate(sizeof(detail::RcBox<T>), alignof(detail::RcBox<T>));
        return Rc(static_cast<detail::RcHeader*>(
            new (block) detail::RcBox<T>(std::forward<Args>(args)...)));
    }

    Rc(const Rc& other)
        : header_(other.header_) {
        ++header_->strong;
    }
    Rc(Rc&& other) noexcept
        : header_(std::exchange(other.header_, nullptr)) {}
    Rc& operator=(Rc other) noexcept {
        std::swap(header_, other.header_);
        return *this;
    }
    ~Rc() { release(); }

    T& operator*() const { return *get(); }
    T* operator->() const { return get(); }
    T* get() const { return &static_cast<detail::RcBox<T>*>(header_)->value; }

    Weak<T> downgrade() const;

    // The counted block, for handles that keep the value alive with its type erased (a model
    // handle): such a handle counts itself in `strong` and gives its count back with
    // detail::release_strong_count.
    detail::RcHeader* block() const { return header_; }

    std::uint32_t strong_count() const { return header_->strong; }
    // Weak handles only, without the one shared by the strong handles.
    std::uint32_t weak_count() const { return header_->weak - 1; }

    friend bool operator==(const Rc& a, const Rc& b) { return a.header_ == b.header_; }

private:
    friend class Weak<T>;
    explicit Rc(detail::RcHeader* header)
        : header_(header) {}

    void release() {
        if (header_ != nullptr) {
            detail::release_strong_count(std::exchange(header_, nullptr));
        }
    }

    detail::RcHeader* header_;
};

// Neither handle needs T to be complete except to make one or reach the value, so that records
// can refer to types declared after them.
template <typename T>
class Weak {
public:
    // Empty: upgrades to nothing.
    Weak() = default;
    Weak(const Weak& other)
        : header_(other.header_) {
        if (header_ != nullptr) {
            ++header_->weak;
        }
    }
    Weak(Weak&& other) noexcept
        : header_(std::exchange(other.header_, nullptr)) {}
    Weak& operator=(Weak other) noexcept {
        std::swap(header_, other.header_);
        return *this;
    }
    ~Weak() {
        if (header_ != nullptr) {
            detail::release_weak_count(header_);
        }
    }

    std::optional<Rc<T>> upgrade() const {
        if (header_ == nullptr || header_->strong == 0) {
            return std::nullopt;
        }
        ++header_->strong;
        return Rc<T>(header_);
    }

    // False for an empty handle and for one whose value is gone.
    bool is_alive() const { return header_ != nullptr && header_->strong != 0; }

    friend bool operator==(const Weak& a, const Weak& b) { return a.header_ == b.header_; }

private:
    friend class Rc<T>;
    explicit Weak(detail::RcHeader* header)
        : header_(header) {
        ++header_->weak;
    }

    detail::RcHeader* header_ = nullptr;
};

template <typename T>
Weak<T> Rc<T>::downgrade() const {
    return Weak<T>(header_);
}

} // namespace korva
