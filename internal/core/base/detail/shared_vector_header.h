// The heap block behind SharedVector and SharedString, and the untyped block operations that
// every element type shares. Only the containers touch this layout.
//
// A block is the header below followed by `capacity` element slots, aligned for the element
// type. The block is allocated with alignment max(4, alignment of the element), so the elements
// start at the header size rounded up to that alignment.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace korva::detail {

struct SharedVectorHeader {
    // Number of vectors that point here. Negative: a static block, never counted, never freed,
    // never written. 0: a block whose elements a consuming iterator is moving out.
    std::atomic<std::int32_t> refcount;
    // Elements [0, size) are initialised, the rest of the slots are not.
    std::uint32_t size;
    std::uint32_t capacity;
};

static_assert(std::atomic<std::int32_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<std::int32_t>) == 4);
static_assert(std::is_standard_layout_v<SharedVectorHeader>);
static_assert(sizeof(SharedVectorHeader) == 12 && alignof(SharedVectorHeader) == 4);
static_assert(offsetof(SharedVectorHeader, refcount) == 0);
static_assert(offsetof(SharedVectorHeader, size) == 4);
static_assert(offsetof(SharedVectorHeader, capacity) == 8);

// The block every empty vector and string points at.
struct SharedNullBlock {
    SharedVectorHeader header;
    std::uint8_t elements[4];
};

constexpr std::size_t block_alignment(std::size_t element_align) {
    return element_align > 4 ? element_align : 4;
}

constexpr std::size_t elements_offset(std::size_t element_align) {
    const std::size_t align = block_alignment(element_align);
    return (sizeof(SharedVectorHeader) + align - 1) / align * align;
}

inline void* block_elements(SharedVectorHeader* header, std::size_t element_align) {
    return reinterpret_cast<std::byte*>(header) + elements_offset(element_align);
}

// A block with refcount 1, size 0 and the given capacity. A capacity whose block would not fit
// in 2^31 - 1 bytes, and allocation failure, are fatal.
SharedVectorHeader* allocate_block(std::size_t capacity, std::size_t element_size,
                                   std::size_t element_align);
void free_block(SharedVectorHeader* header);

// Copy on write for trivially copyable elements: points inner at a new block of exactly
// capacity slots holding the first min(size, capacity) elements, and releases the old block.
void detach_trivial(SharedVectorHeader*& inner, std::size_t capacity, std::size_t element_size,
                    std::size_t element_align);

// Overwrites each match of from with to, scanning left to right, at most max_count times.
void replace_byte_pattern(std::uint8_t* bytes, std::size_t size, const std::uint8_t* from,
                          const std::uint8_t* to, std::size_t pattern_length,
                          std::size_t max_count);

// Fatal unless the block has exactly one holder.
void assert_sole_owner(const SharedVectorHeader& header);
[[noreturn]] void index_out_of_bounds(std::size_t length, std::size_t index);

} // namespace korva::detail

namespace korva {

// Refcount -1, size 0, capacity 0, then four zero bytes. Cloning and dropping never write to
// it, so it lives in read-only memory.
extern const detail::SharedNullBlock SHARED_NULL;

} // namespace korva
