// FirstFitHeap: the heap of the firmware and of the simulator, a first-fit allocator over one
// fixed block. Free blocks form a list in address order, so that a freed block merges with its
// free neighbours at once; an allocation takes the first free block that fits and splits off
// the rest when the rest can hold a block of its own.
//
// Every block starts with a header of one granule holding the block's size; the usable bytes
// follow it. The granule is the default alignment of operator new (8 bytes on the Cortex-M7,
// 16 on the 64-bit host), so plain allocations never need padding.
#pragma once

#include "core/base/allocator.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace korva {

struct FirstFitHeapStats {
    std::size_t capacity_bytes = 0;     // the managed block, after alignment
    std::size_t used_bytes = 0;         // blocks in use, headers included
    std::size_t peak_used_bytes = 0;    // the most used_bytes has been since init or restart_peak
    std::size_t free_bytes = 0;         // capacity_bytes - used_bytes
    std::size_t largest_free_block = 0; // the largest allocation that would succeed now
    std::size_t free_blocks = 0;        // free blocks: 1 means no fragmentation
};

class FirstFitHeap {
public:
    static constexpr std::size_t GRANULE = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::size_t HEADER = GRANULE;
    // The header's bytes past the size, which the heap leaves alone while the block is in use:
    // room for a tag that a heap report keeps per block (see heap_owner_report.h).
    static constexpr std::size_t SPARE_HEADER_BYTES = HEADER - sizeof(std::size_t);
    static void* spare_header_bytes(const void* block) {
        return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(block) -
                                       SPARE_HEADER_BYTES);
    }

    constexpr FirstFitHeap() = default;
    FirstFitHeap(const FirstFitHeap&) = delete;
    FirstFitHeap& operator=(const FirstFitHeap&) = delete;

    // Takes over the block (forgetting any earlier one): all of it is one free block.
    void init(std::span<std::byte> block);

    // At least size usable bytes aligned to align (a power of two), or nullptr.
    void* allocate(std::size_t size, std::size_t align);
    // Frees a block that allocate returned; nullptr is ignored.
    void deallocate(void* block);
    // The usable bytes of a block that allocate returned.
    std::size_t block_size(const void* block) const;

    FirstFitHeapStats stats() const;
    // Starts the peak afresh from what is in use now, to find the peak of a stretch of time.
    void restart_peak() { peak_used_ = used_; }

    // The allocator seam's view of this heap.
    HeapBackend backend();

private:
    struct FreeBlock {
        std::size_t size; // of the whole block, header included
        FreeBlock* next;
    };
    // The smallest block that can serve an allocation; smaller pieces are never split off.
    static constexpr std::size_t MIN_BLOCK = HEADER + GRANULE;
    static_assert(sizeof(FreeBlock) <= MIN_BLOCK);

    static std::size_t& header_of(const void* payload);
    bool contains(const void* block) const;
    // Carves the block at address with this size out of the free block *link points at.
    void take(FreeBlock** link, std::uintptr_t start, std::size_t size);
    void insert_free(std::uintptr_t start, std::size_t size);

    std::uintptr_t begin_ = 0;
    std::uintptr_t end_ = 0;
    FreeBlock* free_ = nullptr;
    std::size_t used_ = 0;
    std::size_t peak_used_ = 0;
};

} // namespace korva
