// SharedVector<T>: a reference-counted array with copy on write, passed by value everywhere in
// the runtime and the generated UI code. Copying one costs one atomic increment; a holder that
// writes while others share the block first takes a private copy (`detach`).
//
// The vector is one pointer to a heap block (see detail/shared_vector_header.h). Empty vectors
// point at the static SHARED_NULL block and allocate nothing. Counts change with sequentially
// consistent read-modify-write operations, so values may be cloned and dropped from any
// context; elements are written only by a holder that has just made itself the sole owner.
//
// Grow paths stay out of line: trivially copyable elements are copied by untyped code in
// shared_vector.cpp, the rest through a separate, non-inlined member.
#pragma once

#include "core/base/detail/shared_vector_header.h"
#include "core/base/result.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace korva {

// The capacity to grow to when `required` slots are needed. Doubling keeps appends amortised
// constant; the minimum keeps tiny vectors from regrowing at every push.
constexpr std::size_t capacity_for_grow(std::size_t current, std::size_t required,
                                        std::size_t element_size) {
    if (current >= required) {
        return current;
    }
    const std::size_t doubled = 2 * current > required ? 2 * current : required;
    const std::size_t minimum = element_size == 1 ? 8 : element_size <= 1024 ? 4 : 1;
    return doubled > minimum ? doubled : minimum;
}

struct InnerLayout {
    std::size_t size;
    std::size_t align;
};

struct LayoutError {};

// The size and alignment of a block of `capacity` elements: the header, then the elements,
// rounded up to the alignment. Blocks over 2^31 - 1 bytes are a LayoutError.
Result<InnerLayout, LayoutError>
compute_inner_layout(std::size_t capacity, std::size_t element_size, std::size_t element_align);

namespace detail {
struct SharedVectorAccess;
}

template <typename T>
class SharedVector {
    using Header = detail::SharedVectorHeader;

public:
    class IntoIter;

    constexpr SharedVector() noexcept
        : inner_(shared_null()) {}
    SharedVector(const SharedVector& other) noexcept
        : inner_(other.inner_) {
        retain(inner_);
    }
    SharedVector(SharedVector&& other) noexcept
        : inner_(std::exchange(other.inner_, shared_null())) {}
    SharedVector(std::initializer_list<T> elements)
        : SharedVector(from_slice(std::span<const T>(elements.begin(), elements.size()))) {}
    ~SharedVector() { release(inner_); }

    SharedVector& operator=(const SharedVector& other) noexcept {
        retain(other.inner_);
        release(std::exchange(inner_, other.inner_));
        return *this;
    }
    SharedVector& operator=(SharedVector&& other) noexcept {
        // Safe for self-move: the inner exchange empties the source before the outer one reads.
        release(std::exchange(inner_, std::exchange(other.inner_, shared_null())));
        return *this;
    }

    // A private block with exactly n slots, allocated even for n = 0.
    static SharedVector with_capacity(std::size_t n) {
        return SharedVector(detail::allocate_block(n, sizeof(T), alignof(T)));
    }
    static SharedVector from_slice(std::span<const T> elements) {
        SharedVector vector = with_capacity(elements.size());
        vector.extend(elements);
        return vector;
    }

    std::size_t len() const noexcept { return inner_->size; }
    bool is_empty() const noexcept { return inner_->size == 0; }
    std::size_t capacity() const noexcept { return inner_->capacity; }

    // An empty vector gives an empty view that points into no block.
    std::span<const T> as_slice() const noexcept {
        if (inner_->size == 0) {
            return {};
        }
        return {elements(inner_), inner_->size};
    }
    const T* begin() const noexcept { return as_slice().data(); }
    const T* end() const noexcept { return begin() + len(); }
    const T& operator[](std::size_t index) const {
        if (index >= inner_->size) [[unlikely]] {
            detail::index_out_of_bounds(inner_->size, index);
        }
        return elements(inner_)[index];
    }

    // Makes this vector the sole owner of a block with at least `capacity` slots, copying (or,
    // when it was the sole owner, moving) the elements that fit. Every mutation starts here.
    void detach(std::size_t capacity) {
        if (inner_->refcount.load() == 1 && inner_->capacity >= capacity) {
            return;
        }
        detach_and_copy(capacity);
    }

    // Takes the value by value, so pushing one of this vector's own elements is safe.
    void push(T value) {
        const std::size_t required = len() + 1;
        detach(capacity() >= required ? capacity()
                                      : capacity_for_grow(capacity(), required, sizeof(T)));
        std::construct_at(elements(inner_) + inner_->size, std::move(value));
        ++inner_->size;
    }

    std::optional<T> pop() {
        if (is_empty()) {
            return std::nullopt;
        }
        detach(len());
        T* last = elements(inner_) + (inner_->size - 1);
        std::optional<T> value(std::move(*last));
        --inner_->size;
        std::destroy_at(last);
        return value;
    }

    // A copy made here has capacity exactly n; a unique vector shrinks in place.
    void resize(std::size_t n, T value) {
        if (n == len()) {
            return;
        }
        detach(n);
        if (len() >= n) {
            shrink(n);
            return;
        }
        while (inner_->size < n) {
            std::construct_at(elements(inner_) + inner_->size, value);
            ++inner_->size;
        }
    }

    // Destroys elements [n, len) in place. The caller must be the sole owner: sharing holders
    // would see their elements vanish.
    void shrink(std::size_t n) {
        if (n == len()) {
            return;
        }
        detail::assert_sole_owner(*inner_);
        if (n < len()) {
            std::destroy(elements(inner_) + n, elements(inner_) + inner_->size);
            inner_->size = static_cast<std::uint32_t>(n);
        }
    }

    // A sole owner keeps its block for reuse; a shared holder lets go of it instead of copying.
    void clear() {
        if (inner_->refcount.load() == 1) {
            shrink(0);
        } else {
            release(std::exchange(inner_, shared_null()));
        }
    }

    // Reserves for the range's size when it is known, then appends each element.
    template <std::ranges::input_range R>
    requires std::constructible_from<T, std::ranges::range_reference_t<R>>
    void extend(R&& range) {
        // Appending a view of this vector's own block: a second reference makes detach copy
        // into a new block and keeps the old one, under the view, alive until the end.
        SharedVector source_block;
        if constexpr (std::ranges::sized_range<R>) {
            const std::size_t incoming = std::ranges::size(range);
            if (incoming == 0) {
                return;
            }
            if constexpr (std::ranges::contiguous_range<R> &&
                          std::same_as<std::ranges::range_value_t<R>, T>) {
                if (points_into_block(std::ranges::data(range))) {
                    source_block = *this;
                }
            }
            detach(capacity_for_grow(capacity(), len() + incoming, sizeof(T)));
            if constexpr (std::ranges::contiguous_range<R> && std::is_trivially_copyable_v<T> &&
                          std::same_as<std::ranges::range_value_t<R>, T>) {
                std::memcpy(static_cast<void*>(elements(inner_) + inner_->size),
                            std::ranges::data(range), incoming * sizeof(T));
                inner_->size += static_cast<std::uint32_t>(incoming);
                return;
            }
        }
        for (auto&& element : range) {
            push(T(std::forward<decltype(element)>(element)));
        }
    }

    // The elements for writing, after making this vector their sole owner.
    std::span<T> make_mut_slice() {
        detach(len());
        return {elements(inner_), inner_->size};
    }

    // Consumes the vector. A sole owner's elements are moved out; shared ones are copied and
    // the other holders keep the block.
    IntoIter into_iter() && { return IntoIter(std::exchange(inner_, shared_null())); }

    // In-place replacement of a byte pattern by one of the same length, at most max_count
    // times. Patterns of different lengths, an empty pattern or a zero count change nothing.
    void replace_range(std::string_view from, std::string_view to,
                       std::size_t max_count) requires std::same_as<T, std::uint8_t> {
        if (from.size() != to.size() || from.empty() || max_count == 0) {
            return;
        }
        detach(len());
        detail::replace_byte_pattern(
            elements(inner_), inner_->size, reinterpret_cast<const std::uint8_t*>(from.data()),
            reinterpret_cast<const std::uint8_t*>(to.data()), from.size(), max_count);
    }

    friend bool operator==(const SharedVector& a,
                           const SharedVector& b) requires std::equality_comparable<T> {
        const std::span<const T> left = a.as_slice();
        const std::span<const T> right = b.as_slice();
        return std::ranges::equal(left, right);
    }

private:
    friend struct detail::SharedVectorAccess;

    explicit SharedVector(Header* inner) noexcept
        : inner_(inner) {}

    static constexpr Header* shared_null() noexcept {
        // Never written through: every write path first leaves a block with a negative count.
        return const_cast<Header*>(&SHARED_NULL.header);
    }
    static T* elements(Header* header) noexcept {
        return static_cast<T*>(detail::block_elements(header, alignof(T)));
    }

    static void retain(Header* header) noexcept {
        // Static blocks are not counted; a positive count cannot drop to zero while we hold it.
        if (header->refcount.load(std::memory_order_relaxed) > 0) {
            header->refcount.fetch_add(1);
        }
    }
    static void release(Header* header) noexcept {
        if (header->refcount.load(std::memory_order_relaxed) < 0) {
            return;
        }
        if (header->refcount.fetch_sub(1) == 1) {
            drop_inner(header);
        }
    }
    static void drop_inner(Header* header) noexcept {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            std::destroy(elements(header), elements(header) + header->size);
        }
        detail::free_block(header);
    }

    bool points_into_block(const T* pointer) const noexcept {
        const T* first = elements(inner_);
        return std::greater_equal<const T*>()(pointer, first) &&
               std::less<const T*>()(pointer, first + inner_->capacity);
    }

    [[gnu::noinline]] void detach_and_copy(std::size_t capacity);

    Header* inner_;
};

template <typename T>
class SharedVector<T>::IntoIter {
public:
    IntoIter(IntoIter&& other) noexcept
        : inner_(std::exchange(other.inner_, shared_null()))
        , next_(std::exchange(other.next_, 0))
        , moving_(std::exchange(other.moving_, false)) {}
    IntoIter(const IntoIter&) = delete;
    IntoIter& operator=(const IntoIter&) = delete;
    IntoIter& operator=(IntoIter&&) = delete;

    // A moved-from block has its untaken elements destroyed and is freed; a shared block loses
    // this iterator's reference.
    ~IntoIter() {
        if (moving_) {
            std::destroy(elements(inner_) + next_, elements(inner_) + inner_->size);
            detail::free_block(inner_);
        } else {
            release(inner_);
        }
    }

    std::optional<T> next() {
        if (next_ == inner_->size) {
            return std::nullopt;
        }
        T& source = elements(inner_)[next_++];
        if (!moving_) {
            return std::optional<T>(source);
        }
        std::optional<T> value(std::move(source));
        std::destroy_at(&source);
        return value;
    }

    std::size_t remaining() const noexcept { return inner_->size - next_; }

private:
    friend class SharedVector;

    // Takes over the reference that the consumed vector held.
    explicit IntoIter(Header* inner) noexcept
        : inner_(inner) {
        if (inner_->refcount.load() == 1) {
            inner_->refcount.store(0);
            moving_ = true;
        }
    }

    // Constructs the next element directly in slot; false when none is left.
    bool take_next_into(T* slot) {
        if (next_ == inner_->size) {
            return false;
        }
        T& source = elements(inner_)[next_++];
        if (moving_) {
            std::construct_at(slot, std::move(source));
            std::destroy_at(&source);
        } else {
            std::construct_at(slot, source);
        }
        return true;
    }

    Header* inner_;
    std::uint32_t next_ = 0;
    bool moving_ = false;
};

template <typename T>
void SharedVector<T>::detach_and_copy(std::size_t capacity) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        detail::detach_trivial(inner_, capacity, sizeof(T), alignof(T));
    } else {
        Header* fresh = detail::allocate_block(capacity, sizeof(T), alignof(T));
        IntoIter source(std::exchange(inner_, fresh));
        // Elements beyond the new capacity stay behind, so detaching to less truncates.
        while (fresh->size != capacity && source.take_next_into(elements(fresh) + fresh->size)) {
            ++fresh->size;
        }
    }
}

namespace detail {
// Read access to a vector's block, for layout checks and tests.
struct SharedVectorAccess {
    template <typename T>
    static const SharedVectorHeader& header(const SharedVector<T>& vector) {
        return *vector.inner_;
    }
};
} // namespace detail

static_assert(sizeof(SharedVector<std::uint8_t>) == sizeof(void*));
static_assert(sizeof(SharedVector<double>) == sizeof(void*));

} // namespace korva
