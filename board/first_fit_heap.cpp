/*
 * Serves allocations from one memory block and keeps its bookkeeping inside that block: a size in
 * front of each payload while in use, a FreeBlock at the start while free. Until init has run the
 * free list is empty and requests return nullptr. allocate searches the list and has take cut the
 * piece out; deallocate reads the size back and returns the piece through insert_free, which init
 * also uses for the first free block. Block starts and sizes stay multiples of GRANULE. Nothing
 * here locks, so calls must not overlap.
 */
#include "board/first_fit_heap.h"

#include "core/base/fatal.h"

namespace korva {
namespace {

// The mask works only for a power of two: 13 with align 8 gives 20 & ~7 = 16.
constexpr std::uintptr_t align_up(std::uintptr_t value, std::size_t align) {
    return (value + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
}

} // namespace

void FirstFitHeap::init(std::span<std::byte> block) {
    const auto first = reinterpret_cast<std::uintptr_t>(block.data());
    // The start rounds up and the end rounds down, so nothing outside the given bytes is touched.
    // With 8-byte granules, 100 bytes at 0x1004 become 0x1008 to 0x1068, 96 bytes.
    begin_ = align_up(first, GRANULE);
    end_ = (first + block.size()) & ~static_cast<std::uintptr_t>(GRANULE - 1);
    // Also catches an end that rounding left below the start, where end_ - begin_ would wrap.
    if (end_ < begin_ + MIN_BLOCK) {
        end_ = begin_; // too small to hold a single block
    }
    free_ = nullptr;
    used_ = 0;
    peak_used_ = 0;
    if (end_ > begin_) {
        insert_free(begin_, end_ - begin_);
    }
}

std::size_t& FirstFitHeap::header_of(const void* payload) {
    return *reinterpret_cast<std::size_t*>(reinterpret_cast<std::uintptr_t>(payload) - HEADER);
}

bool FirstFitHeap::contains(const void* block) const {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    return address >= begin_ + HEADER && address < end_ && address % GRANULE == 0;
}

void* FirstFitHeap::allocate(std::size_t size, std::size_t align) {
    if (size > end_ - begin_) {
        return nullptr; // also keeps the rounding below from overflowing
    }
    // A size of zero counts as one byte and so still gets its own block. With 8-byte granules, 20
    // bytes round to 24 and need 32 with the header.
    const std::size_t needed = HEADER + align_up(size == 0 ? 1 : size, GRANULE);
    const std::size_t block_size = needed < MIN_BLOCK ? MIN_BLOCK : needed;
    // link addresses the pointer that leads to the block, free_ or a predecessor's next, so take
    // can unlink it without searching again.
    for (FreeBlock** link = &free_; *link != nullptr; link = &(*link)->next) {
        const auto start = reinterpret_cast<std::uintptr_t>(*link);
        const std::uintptr_t limit = start + (*link)->size;
        std::uintptr_t payload = align_up(start + HEADER, align);
        // A gap in front of the block must be able to stay behind as a free block.
        if (payload - HEADER != start && payload - HEADER - start < MIN_BLOCK) {
            // With 8-byte granules, start 0x1010 and align 32, the payload would be 0x1020 and the
            // gap only 8 bytes. Searching from 0x1028 gives 0x1040 and a gap of 40.
            payload = align_up(start + HEADER + MIN_BLOCK, align);
        }
        if (payload - HEADER + block_size > limit) {
            continue;
        }
        std::size_t taken = block_size;
        // A tail too small for a block of its own goes with the allocation.
        if (limit - (payload - HEADER + block_size) < MIN_BLOCK) {
            // A 40-byte free block serving a need of 32 would leave 8, under the 16-byte minimum,
            // so all 40 are taken and block_size reports 32 usable bytes.
            taken = limit - (payload - HEADER);
        }
        // take must come before the header is written: without a gap, the header lies over the
        // FreeBlock that take still reads.
        take(link, payload - HEADER, taken);
        header_of(reinterpret_cast<void*>(payload)) = taken;
        used_ += taken;
        if (used_ > peak_used_) {
            peak_used_ = used_;
        }
        return reinterpret_cast<void*>(payload);
    }
    return nullptr;
}

// Up to two pieces stay free, the gap in front and the tail. They are linked back to front, tail
// before gap, which keeps the list in address order.
void FirstFitHeap::take(FreeBlock** link, std::uintptr_t start, std::size_t size) {
    FreeBlock* block = *link;
    const auto block_start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t block_end = block_start + block->size;
    FreeBlock* next = block->next;
    const std::uintptr_t tail = start + size;
    if (tail < block_end) {
        auto* rest = reinterpret_cast<FreeBlock*>(tail);
        rest->size = block_end - tail;
        rest->next = next;
        next = rest;
    }
    if (start > block_start) {
        block->size = start - block_start; // the gap in front stays where it was
        block->next = next;
    } else {
        *link = next;
    }
}

void FirstFitHeap::deallocate(void* block) {
    if (block == nullptr) {
        return;
    }
    // Checked before the header is read, since a foreign pointer has no size in front of it.
    KORVA_ASSERT(contains(block));
    const std::size_t size = header_of(block);
    used_ -= size;
    insert_free(reinterpret_cast<std::uintptr_t>(block) - HEADER, size);
}

// After the search, previous is the last free block below start and next the first one above it.
// Merging with next comes first, so that previous can absorb the combined size: freeing 0x20 bytes
// at 0x1020 between free blocks 0x1000 (0x20) and 0x1040 (0x40) makes 0x60, then a single block of
// 0x80.
void FirstFitHeap::insert_free(std::uintptr_t start, std::size_t size) {
    FreeBlock* previous = nullptr;
    FreeBlock* next = free_;
    while (next != nullptr && reinterpret_cast<std::uintptr_t>(next) < start) {
        previous = next;
        next = next->next;
    }
    auto* block = reinterpret_cast<FreeBlock*>(start);
    block->size = size;
    block->next = next;
    if (next != nullptr && start + size == reinterpret_cast<std::uintptr_t>(next)) {
        block->size += next->size;
        block->next = next->next;
    }
    if (previous == nullptr) {
        free_ = block;
    } else if (reinterpret_cast<std::uintptr_t>(previous) + previous->size == start) {
        previous->size += block->size;
        previous->next = block->next;
    } else {
        previous->next = block;
    }
}

std::size_t FirstFitHeap::block_size(const void* block) const {
    return header_of(block) - HEADER;
}

FirstFitHeapStats FirstFitHeap::stats() const {
    FirstFitHeapStats stats;
    stats.capacity_bytes = end_ - begin_;
    stats.used_bytes = used_;
    stats.peak_used_bytes = peak_used_;
    stats.free_bytes = stats.capacity_bytes - used_;
    for (const FreeBlock* block = free_; block != nullptr; block = block->next) {
        ++stats.free_blocks;
        // Cannot wrap: a free block is never smaller than MIN_BLOCK.
        if (block->size - HEADER > stats.largest_free_block) {
            stats.largest_free_block = block->size - HEADER;
        }
    }
    return stats;
}

// The lambdas capture nothing and get the heap back through the this pointer stored in the view,
// so the heap must outlive the view.
HeapBackend FirstFitHeap::backend() {
    HeapBackend seam_view{
        [](void* heap, std::size_t size, std::size_t align) {
            return static_cast<FirstFitHeap*>(heap)->allocate(size, align);
        },
        [](void* heap, void* block) { static_cast<FirstFitHeap*>(heap)->deallocate(block); },
        [](void* heap, const void* block) {
            return static_cast<FirstFitHeap*>(heap)->block_size(block);
        },
        this,
    };
#if !KORVA_BARE_METAL
    // A host program has the process heap beside this one; on the board every block is ours.
    seam_view.owns = [](void* heap, const void* block) {
        return static_cast<FirstFitHeap*>(heap)->contains(block);
    };
#endif
    return seam_view;
}

} // namespace korva
