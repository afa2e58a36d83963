// The untyped half of SharedVector: block layout, allocation, the copy-on-write path of
// trivially copyable elements, and the cold fatal reports. Kept out of the template so that each
// element type adds only its own element moves to the firmware.
#include "core/base/shared_vector.h"

#include "core/base/allocator.h"
#include "core/base/fatal.h"
#include "core/base/heap_owner.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace korva {

// Constant-initialised and const, so it is placed in read-only memory.
const detail::SharedNullBlock SHARED_NULL{{-1, 0, 0}, {0, 0, 0, 0}};

namespace {

// The largest block size: the signed 32-bit byte count of the target.
constexpr std::uint64_t max_block_size = 0x7fff'ffff;

} // namespace

Result<InnerLayout, LayoutError>
compute_inner_layout(std::size_t capacity, std::size_t element_size, std::size_t element_align) {
    const std::uint64_t align = detail::block_alignment(element_align);
    const std::uint64_t offset = detail::elements_offset(element_align);
    // Checked before multiplying, so that no capacity can wrap the product.
    if (element_size != 0 && capacity > (max_block_size - offset) / element_size) {
        return Err(LayoutError{});
    }
    const std::uint64_t unrounded = offset + std::uint64_t{capacity} * element_size;
    const std::uint64_t size = (unrounded + align - 1) / align * align;
    if (size > max_block_size) {
        return Err(LayoutError{});
    }
    return InnerLayout{static_cast<std::size_t>(size), static_cast<std::size_t>(align)};
}

namespace detail {

SharedVectorHeader* allocate_block(std::size_t capacity, std::size_t element_size,
                                   std::size_t element_align) {
    const Result<InnerLayout, LayoutError> layout =
        compute_inner_layout(capacity, element_size, element_align);
    if (layout.is_err()) [[unlikely]] {
        fatal("called `Result::unwrap()` on an `Err` value: LayoutError");
    }
    const DefaultHeapOwnerScope owner(HeapOwner::SharedValue);
    void* block = heap_allocate(layout.value().size, layout.value().align);
    return new (block) SharedVectorHeader{{1}, 0, static_cast<std::uint32_t>(capacity)};
}

void free_block(SharedVectorHeader* header) {
    header->~SharedVectorHeader();
    heap_deallocate(header);
}

namespace {

void release_trivial(SharedVectorHeader* header) {
    if (header->refcount.load(std::memory_order_relaxed) < 0) {
        return;
    }
    if (header->refcount.fetch_sub(1) == 1) {
        free_block(header);
    }
}

} // namespace

void detach_trivial(SharedVectorHeader*& inner, std::size_t capacity, std::size_t element_size,
                    std::size_t element_align) {
    SharedVectorHeader* old = inner;
    SharedVectorHeader* fresh = allocate_block(capacity, element_size, element_align);
    inner = fresh;
    // Detaching to fewer slots than elements keeps the first ones.
    const std::size_t taken = std::min<std::size_t>(old->size, capacity);
    if (taken != 0) {
        std::memcpy(block_elements(fresh, element_align), block_elements(old, element_align),
                    taken * element_size);
    }
    fresh->size = static_cast<std::uint32_t>(taken);
    // A sole owner's old block is freed here; a shared one keeps its contents for the others.
    release_trivial(old);
}

void replace_byte_pattern(std::uint8_t* bytes, std::size_t size, const std::uint8_t* from,
                          const std::uint8_t* to, std::size_t pattern_length,
                          std::size_t max_count) {
    std::size_t position = 0;
    while (max_count != 0 && position + pattern_length <= size) {
        if (std::memcmp(bytes + position, from, pattern_length) == 0) {
            std::memcpy(bytes + position, to, pattern_length);
            --max_count;
            position += pattern_length;
        } else {
            ++position;
        }
    }
}

void assert_sole_owner(const SharedVectorHeader& header) {
    const std::int32_t refcount = header.refcount.load();
    KORVA_ASSERT(refcount == 1);
}

void index_out_of_bounds(std::size_t length, std::size_t index) {
    fatal_fmt("index out of bounds: the len is ", length, " but the index is ", index);
}

} // namespace detail
} // namespace korva
